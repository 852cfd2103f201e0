// A singly linked list of elements derived from Zizuz::PSimpleListElement,
// with a tail pointer so that appending stays cheap.
#pragma once

namespace FList {

template <class T>
class TailList {
public:
    T* first() const { return m_head; }
    bool isEmpty() const { return m_head == nullptr; }

    void append(T* element) {
        element->m_next = nullptr;
        if (m_tail == nullptr) {
            m_head = element;
        } else {
            m_tail->m_next = element;
        }
        m_tail = element;
    }

    // False when the element is not in the list.
    bool remove(T* element) {
        T* previous = nullptr;
        for (T* current = m_head; current != nullptr; previous = current, current = current->m_next) {
            if (current != element) {
                continue;
            }
            if (previous == nullptr) {
                m_head = current->m_next;
            } else {
                previous->m_next = current->m_next;
            }
            if (m_tail == current) {
                m_tail = previous;
            }
            current->m_next = nullptr;
            return true;
        }
        return false;
    }

    // Unlinks every element that test picks and hands it to dispose, in list
    // order, in one pass; dispose may delete it.
    template <class Test, class Dispose>
    void removeIf(Test test, Dispose dispose) {
        T* previous = nullptr;
        T* current = m_head;
        while (current != nullptr) {
            T* next = current->m_next;
            if (!test(current)) {
                previous = current;
                current = next;
                continue;
            }
            if (previous == nullptr) {
                m_head = next;
            } else {
                previous->m_next = next;
            }
            if (m_tail == current) {
                m_tail = previous;
            }
            current->m_next = nullptr;
            dispose(current);
            current = next;
        }
    }

    // Unlinks and returns the first element (null when empty).
    T* popFront() {
        T* element = m_head;
        if (element != nullptr) {
            remove(element);
        }
        return element;
    }

private:
    T* m_head = nullptr;
    T* m_tail = nullptr;
};

}  // namespace FList

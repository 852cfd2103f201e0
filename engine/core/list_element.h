// Intrusive list elements of the object model: a singly linked element for
// value lists and a doubly linked ring element, with a list head over it, for
// class, member, annotation and instance-list lists.
#pragma once

namespace Zizuz {

// Element of a singly linked list whose head is kept by the list's owner.
template <class T>
class PSimpleListElement {
public:
    T* m_next = nullptr;
};

// Constructs ring elements with null links: the state of an element inside a
// default image, which must not point into the buffer it was built in. Null
// links count as "in no list".
struct PNullLinks {};

// A ring element: next and previous links, self-linked while in no list. T
// derives from the element (or a list head holds one that is no T).
template <class T>
class PSimpleDoubleListElement {
public:
    PSimpleDoubleListElement() : m_next(this), m_prev(this) {}
    explicit PSimpleDoubleListElement(PNullLinks) : m_next(nullptr), m_prev(nullptr) {}
    ~PSimpleDoubleListElement() { unlink(); }
    PSimpleDoubleListElement(const PSimpleDoubleListElement&) = delete;
    PSimpleDoubleListElement& operator=(const PSimpleDoubleListElement&) = delete;

    bool isLinked() const { return m_next != nullptr && m_next != this; }
    // Self-links the element without touching its neighbours.
    void reset() {
        m_next = this;
        m_prev = this;
    }
    // Leaves the ring the element is in (a ring of one stays as it is).
    void unlink() {
        if (isLinked()) {
            m_prev->m_next = m_next;
            m_next->m_prev = m_prev;
        }
        reset();
    }
    // Splices the element's whole ring in directly behind where, which must
    // not be part of that ring.
    void linkBehind(PSimpleDoubleListElement* where) {
        if (m_next == nullptr) {
            reset();
        }
        if (where->m_next == nullptr) {
            where->reset();
        }
        PSimpleDoubleListElement* last = m_prev;
        PSimpleDoubleListElement* after = where->m_next;
        where->m_next = this;
        m_prev = where;
        last->m_next = after;
        after->m_prev = last;
    }

    T* object() { return static_cast<T*>(this); }

    PSimpleDoubleListElement* m_next;
    PSimpleDoubleListElement* m_prev;
};

// The head of a ring of T elements; the head itself is no T.
template <class T>
class PSimpleDoubleList {
public:
    using Element = PSimpleDoubleListElement<T>;

    PSimpleDoubleList() = default;
    explicit PSimpleDoubleList(PNullLinks) : m_head(PNullLinks{}) {}

    bool isEmpty() const { return !m_head.isLinked(); }
    T* first() { return objectOrNull(m_head.m_next); }
    T* last() { return objectOrNull(m_head.m_prev); }
    T* next(T* element) { return objectOrNull(static_cast<Element*>(element)->m_next); }
    T* previous(T* element) { return objectOrNull(static_cast<Element*>(element)->m_prev); }
    // Splices the element's ring in at the front.
    void pushFront(T* element) { static_cast<Element*>(element)->linkBehind(&m_head); }
    // Appends one element (it leaves any ring it is in first).
    void pushBack(T* element) {
        Element* link = element;
        link->unlink();
        link->linkBehind(m_head.m_prev != nullptr ? m_head.m_prev : &m_head);
    }
    // Unlinks every element; each ends up self-linked. Nothing is freed.
    void clear() {
        for (T* element = first(); element != nullptr; element = first()) {
            static_cast<Element*>(element)->unlink();
        }
        m_head.reset();
    }
    // Forgets the elements without touching them (for a head copied from an image).
    void resetHead() { m_head.reset(); }
    bool contains(const T* element) {
        for (T* entry = first(); entry != nullptr; entry = next(entry)) {
            if (entry == element) {
                return true;
            }
        }
        return false;
    }

    Element m_head;

private:
    T* objectOrNull(Element* link) { return link == nullptr || link == &m_head ? nullptr : link->object(); }
};

}  // namespace Zizuz

/*
 * Draw lists are walked with recording members, and the order of the calls is read back from one
 * shared string. An update adds the member's letter, a post-update a plus, a render the capital
 * letter and a release a minus. A list is just a head pointer that starts null, and joining,
 * leaving and detaching are checked through it and the members' own links.
 */
#include "game/draw/draw_object.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Recorder : public DrawObject {
public:
    Recorder(std::string* log, char name) : m_log(log), m_name(name) {}
    void update(float) override { *m_log += m_name; }
    void postUpdate() override { *m_log += '+'; }
    void render() override { *m_log += static_cast<char>(m_name - 'a' + 'A'); }
    // Leaving the list from inside the walk must not break it.
    void release() override {
        *m_log += '-';
        // Leaving clears this member's next pointer, so a walk cannot read the next member from
        // here after the call.
        removeFromList();
    }

private:
    std::string* m_log;
    char m_name;
};

TEST(DrawList, MembersJoinOnceAndLeaveInPlace) {
    std::string log;
    Recorder a(&log, 'a');
    Recorder b(&log, 'b');
    Recorder c(&log, 'c');
    DrawList list = nullptr;
    EXPECT_TRUE(addToDrawList(&a, nullptr)) << "a null list accepts and does nothing";
    EXPECT_EQ(a.getList(), nullptr);
    EXPECT_TRUE(addToDrawList(&a, &list));
    EXPECT_FALSE(addToDrawList(&a, &list)) << "already a member";
    EXPECT_TRUE(addToDrawList(&b, &list));
    EXPECT_TRUE(addToDrawList(&c, &list));
    // Each member gets its post-update before the next member's update, hence a+b+c+ and not
    // abc+++.
    updateDrawList(list, 0.1f);
    renderDrawList(list);
    EXPECT_EQ(log, "a+b+c+ABC");
    b.removeFromList();
    EXPECT_EQ(b.getList(), nullptr);
    EXPECT_EQ(b.getNext(), nullptr);
    log.clear();
    renderDrawList(list);
    EXPECT_EQ(log, "AC");
    a.removeFromList();
    EXPECT_EQ(list, &c) << "the head moves on";
    log.clear();
    releaseDrawList(list);
    EXPECT_EQ(log, "-");
    EXPECT_EQ(list, nullptr);
}

TEST(DrawList, DetachingEmptiesTheList) {
    std::string log;
    Recorder a(&log, 'a');
    Recorder b(&log, 'b');
    DrawList list = nullptr;
    ASSERT_TRUE(addToDrawList(&a, &list));
    ASSERT_TRUE(addToDrawList(&b, &list));
    detachDrawList(list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(a.getList(), nullptr);
    EXPECT_EQ(b.getList(), nullptr);
    EXPECT_TRUE(addToDrawList(&b, &list)) << "a detached member joins again";
}

}  // namespace

/*
 * Checks how script operands are worked out: integer and string expressions, typed operands,
 * script selectors, character references and character values. The expression tests assemble a
 * small Main from text, run it on a thread until it stops, and read the answer from script
 * variables or the log. The typed-operand tests only start Main and decode the operand bytes
 * themselves, while the selector and character tests call the lookups directly. Characters come
 * from the fixture's m_field, but work and system values come through the application's current
 * scene, so both have to be in place before a script reads them.
 */
#include <climits>
#include <cmath>
#include <cstring>

#include "game/field/field_map.h"
#include "game/script/chara_refs.h"
#include "game/script/script_math.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::FakeCharacter;
using ScriptTest::ScriptFixture;

class ScriptExpressionTest : public ScriptFixture {
protected:
    // The scene pointer goes first: m_appField belongs to this class and is destroyed before the
    // fixture's m_app, which would otherwise be left holding a pointer to a dead map.
    void TearDown() override {
        m_app.m_currentScene = nullptr;
        ScriptFixture::TearDown();
    }
    void SetUp() override {
        ScriptFixture::SetUp();
        m_app.setFlag(120);
        // The game-state values live in the application's field map.
        m_app.m_currentScene = &m_appField;
        m_app.setSystemValue(4, 444);
        m_app.setWork(9, 99);
        // 0x30 has bit 0x20 set and bit 0x40 clear, which gives status:0x20 and status:0x40 their
        // different answers.
        m_app.setStateFlags(0x30);
        // Scripts read positions in thousandths, so 2.5 comes back from chr:7:5 as 2500.
        m_field.addCharacter(7).m_position[0] = 2.5f;
    }

    // Separate from the fixture's m_field: this map serves the application's own values, while
    // character lookups go to m_field.
    FieldMap m_appField{0, &m_app};

    // var 0 after set_int_var 0 EXPR with var 0 = seed (work integers [21, 22] first).
    std::int32_t evaluate(const std::string& expression, std::int32_t seed = 0) {
        ScriptScn script;
        const std::string source = ".function Main\nMain:\n  add_function_work 0 2\n  set_func_work 0 0 [ 21 ]\n"
                                   "  set_func_work 0 1 [ 22 ]\n  set_int_var 0 " +
                                   expression + "\n  end\n";
        if (!loadSource(script, source)) {
            // No case expects -12345, so a script that fails to load can't pass as a result.
            return -12345;
        }
        // Set before the start because set_int_var begins its expression with the variable's
        // present value, which makes var 0 both the seed and the result.
        script.setVar(0, seed);
        script.setVar(5, 55);
        ScriptScnThread thread;
        thread.init();
        start(script, thread, "Main");
        return script.getVar(0);
    }
};

TEST_F(ScriptExpressionTest, EveryOperationByte) {
    // Operands come before their operator, and the earlier one is the left side: 2 3 - is -1.
    // Entries such as b:25 give an operator by its raw byte and must match its symbol. Division
    // truncates toward zero, so -7 / 2 is -3 with remainder -1. Reads that find nothing, such as
    // var:64 or the absent character 8, give 0. The last cases pin overflow: INT_MAX + 1 wraps to
    // INT_MIN, and INT_MIN / -1 stays INT_MIN.
    const struct Case {
        const char* expression;
        std::int32_t expected;
    } cases[] = {
        {"[ 5 7 > ]", 0}, {"[ 5 7 < ]", 1}, {"[ 5 5 == ]", 1}, {"[ 5 6 != ]", 1}, {"[ 6 6 <= ]", 1},
        {"[ 5 6 >= ]", 0}, {"[ 0 ! ]", 1}, {"[ 3 ! ]", 0}, {"[ 2 3 && ]", 1}, {"[ 2 0 && ]", 0},
        {"[ 12 10 & ]", 8}, {"[ 12 10 b:25 ]", 8}, {"[ 12 3 | ]", 15}, {"[ 12 3 b:27 ]", 15},
        {"[ 2 3 + ]", 5}, {"[ 2 3 b:23 ]", 5}, {"[ 2 3 - ]", -1}, {"[ 2 3 b:24 ]", -1},
        {"[ 4 neg ]", -4}, {"[ 6 3 ^ ]", 5}, {"[ 6 3 b:26 ]", 5}, {"[ 6 7 * ]", 42}, {"[ 6 7 b:20 ]", 42},
        {"[ -7 2 / ]", -3}, {"[ -7 2 b:21 ]", -3}, {"[ -7 2 % ]", -1}, {"[ -7 2 b:22 ]", -1},
        {"[ 5 nop ]", 5}, {"[ 0 ~ ]", -1}, {"[ flag:120 ]", 1}, {"[ flag:121 ]", 0},
        {"[ var:5 ]", 55}, {"[ var:64 ]", 0}, {"[ sys:4 ]", 444}, {"[ sys:30 ]", 0},
        {"[ chr:7:1 ]", 1}, {"[ chr:7:5 ]", 2500}, {"[ chr:8:1 ]", 0}, {"[ work:9 ]", 99},
        {"[ status:0x20 ]", 1}, {"[ status:0x40 ]", 0}, {"[ fwork:1:200 ]", 22}, {"[ fwork:2 ]", 0},
        // Bytes 38-255 are skipped; 37 skips the byte after its index.
        {"[ 4 b:38 b:200 b:255 ]", 4}, {"[ fwork:0:1 ]", 21},
        {"[ 2147483647 1 + ]", INT_MIN}, {"[ -2147483648 neg ]", INT_MIN},
        {"[ -2147483648 -1 / ]", INT_MIN}, {"[ -2147483648 -1 % ]", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluate(c.expression), c.expected) << c.expression;
    }
}

// An empty expression leaves the variable as it was, and 1 + on a seed of 31 gives 32. In + + -
// nothing is ever pushed above the seed, so the subtraction takes the same value from itself and
// yields 0 whatever the additions made.
TEST_F(ScriptExpressionTest, SeedIsTheBottomThatIsNeverPopped) {
    EXPECT_EQ(evaluate("[ nop ]", 31), 31);
    EXPECT_EQ(evaluate("[ ]", 31), 31);
    EXPECT_EQ(evaluate("[ 1 + ]", 31), 32);
    // Operations short of values read the bottom again instead of memory below it.
    EXPECT_EQ(evaluate("[ + + - ]", 4), 0);
    // The drawn number varies, so only its sign is checked: any value from 0 up makes the
    // comparison 1.
    EXPECT_EQ(evaluate("[ rand 0 >= ]"), 1);
}

// A zero divisor doesn't stop the script: the result is 0 and a line is logged at level 1.
TEST_F(ScriptExpressionTest, DivisionByZeroGivesZeroWithALine) {
    EXPECT_EQ(evaluate("[ 7 0 / ]"), 0);
    EXPECT_TRUE(logged(1, "division by 0"));
    EXPECT_EQ(evaluate("[ 7 0 % ]"), 0);
    EXPECT_TRUE(logged(1, "remainder by 0"));
    // The positive counterpart of INT_MIN doesn't fit in 32 bits, so the result is held at
    // INT_MAX.
    EXPECT_EQ(ScriptMath::absolute(INT_MIN), INT_MAX);
    EXPECT_EQ(ScriptMath::absolute(-5), 5);
}

// Pushes 100 to 120 are dropped rather than overwriting the top, so the expression still ends with
// a usable value.
TEST_F(ScriptExpressionTest, PushesBeyondTheStackAreRefused) {
    std::string many = "[";
    for (int i = 1; i <= 120; ++i) {
        many += " " + std::to_string(i);
    }
    // The stack holds the seed and 99 values: the top stays the 99th push.
    EXPECT_EQ(evaluate(many + " ]"), 99);
    EXPECT_TRUE(logged(1, "more than 100 values on the expression stack"));
}

// A nested command contributes its integer result, so counter 3 gives 30 + 1 = 31. The second case
// runs an expression inside an expression: the inner one stores 20 * 2 = 40 in var 6, while the
// outer command still yields the 20 left by get_saved_counter. The outer stack must survive the
// inner evaluation.
TEST_F(ScriptExpressionTest, NestedCommandsAreReentrantAndCapped) {
    m_app.setSavedCounter(3, 30);
    m_app.setSavedCounter(2, 20);
    EXPECT_EQ(evaluate("[ cmd{ get_saved_counter 3 } 1 + ]"), 31);
    EXPECT_EQ(evaluate("[ cmd{ set_int_var 6 [ cmd{ get_saved_counter 2 } 2 * ] } var:6 + ]"), 20 + 40);

    std::string deep = "[ 1 ]";
    // Wraps the text from the inside out, giving 20 nested commands, more than the limit of 16.
    for (int level = 0; level < 20; ++level) {
        deep = "[ cmd{ set_int_var 1 " + deep + " } ]";
    }
    ScriptScn script;
    ASSERT_TRUE(loadSource(script, ".function Main\nMain:\n  set_int_var 0 " + deep + "\n  set_int_var 2 [ 9 ]\n  end\n"));
    ScriptScnThread thread;
    thread.init();
    start(script, thread, "Main");
    EXPECT_TRUE(logged(1, "nested deeper than 16"));
    EXPECT_FALSE(thread.isRunning());
    // Var 2 is still 0 because going over the limit ends the thread, so the following set_int_var
    // never runs.
    EXPECT_EQ(script.getVar(2), 0);
}

// The result is the last string accepted: "a" then "b" gives "b", and no string gives "". With "x"
// "y" "z" the third is refused, leaving "y" and a single error line. Var 5 is set before var 4 on
// purpose to the check: a command without text is reported, yet the script goes on and fills var
// 4.
TEST_F(ScriptExpressionTest, StringExpressionsHoldTwoStrings) {
    ScriptScn script;
    ASSERT_TRUE(loadSource(script, R"(
.function Main
Main:
  set_str_var 0 s[ "first" ]
  set_str_var 1 s[ "a" nop "b" ]
  set_str_var 2 s[ ]
  set_str_var 3 s[ "x" "y" "z" b:7 ]
  set_str_var 5 s[ cmd{ get_saved_counter 1 } ]
  set_str_var 4 s[ cmd{ test 2 "from a command" } ]
  end
)"));
    ScriptScnThread thread;
    thread.init();
    start(script, thread, "Main");
    EXPECT_STREQ(script.m_strVars[0], "first");
    EXPECT_STREQ(script.m_strVars[1], "b");
    EXPECT_STREQ(script.m_strVars[2], "");
    EXPECT_STREQ(script.m_strVars[3], "y");
    EXPECT_EQ(countLogged("Error: str stack over.\n"), 1u);
    EXPECT_TRUE(logged(3, "Error: str stack over.\n"));
    EXPECT_STREQ(script.m_strVars[4], "from a command");
    // get_saved_counter answers no text: the push is empty and reported.
    EXPECT_TRUE(logged(1, "「文字列の式」：文字列が取得できませんでした。\n"));
    EXPECT_FALSE(thread.isRunning());
}

// Every typed tag read as an integer, a float and a string.
TEST_F(ScriptExpressionTest, TypedOperandsByTag) {
    // Numbers convert by thousandths: 42 reads as 0.042f, and -0.0015f becomes -1.5, truncated to
    // -1. A plain literal is the exception, its bits being taken as a float, so 1 reads as
    // 1.4e-45. For strings and the unknown tag 0x77, the expected -1 equals the value the test
    // presets.
    const struct Case {
        const char* operand;
        std::int32_t asInt;
        float asFloat;
        const char* asString;  // null: not a string
    } cases[] = {
        {"var:3", 42, 0.042f, nullptr},     {"var:64", 0, 0.0f, nullptr},
        {"svar:2", -1, -1.0f, "hello"},     {"svar:70", -1, -1.0f, ""},
        {"fwork:0", 11, 0.011f, nullptr},   {"fwork:4", 0, 0.0f, nullptr},
        {"fstr:0", -1, -1.0f, "w"},         {"work:7", -3000, -3.0f, nullptr},
        {"work:600", 0, 0.0f, nullptr},     {"\"inline\"", -1, -1.0f, "inline"},
        {"1.5f", 1500, 1.5f, nullptr},      {"-0.0015f", -1, -0.0015f, nullptr},
        {"1", 1, 1.4e-45f, nullptr},        {"tag:0x77", -1, -1.0f, nullptr},
    };
    m_app.setWork(7, -3000);
    for (const Case& c : cases) {
        ScriptScn script;
        ASSERT_TRUE(loadSource(script, std::string(".function Main\nMain:\n  op! 27 typed:") + c.operand + "\n"));
        script.setVar(3, 42);
        std::strcpy(script.m_strVars[2], "hello");
        ScriptScnThread thread;
        thread.init();
        thread.attachScript(&script);
        // Main is started but not resumed, so the code offset still stands at the instruction
        // whose operand is decoded below.
        ASSERT_TRUE(thread.startFunction("Main", true, false, true));
        FunctionWork* work = thread.m_work;
        work->m_ints.pushBack(11);
        Zizuz::PString text;
        Zizuz::PString::assign(text.m_buffer, "w");
        work->m_strings.pushBack(text);
        // The local text is released once it is in the list, and fstr:0 must still read "w"
        // afterwards.
        Zizuz::PString::release(text.m_buffer);
        // Skips the opcode byte, so the reads begin at the operand's tag.
        const std::uint32_t at = thread.m_codeOffset + 1;

        // readTypedOperand advances the position it is given, so it is put back to the start
        // before each reading. The integer and float readings must stop at the same byte, or the
        // next instruction would be decoded from the wrong place.
        std::uint32_t pos = at;
        std::int32_t asInt = -1;
        const bool isString = readTypedOperand(&script, &asInt, nullptr, nullptr, 0, pos, &thread);
        const std::uint32_t end = pos;
        EXPECT_EQ(isString, c.asString != nullptr) << c.operand;
        EXPECT_EQ(asInt, c.asInt) << c.operand;
        pos = at;
        float asFloat = -1.0f;
        readTypedOperand(&script, nullptr, &asFloat, nullptr, 0, pos, &thread);
        EXPECT_FLOAT_EQ(asFloat, c.asFloat) << c.operand;
        EXPECT_EQ(pos, end) << c.operand;
        pos = at;
        // "unset" must survive for operands that aren't strings, which tells them apart from
        // svar:70, a string operand that writes an empty text.
        char buffer[8] = "unset";
        readTypedOperand(&script, nullptr, nullptr, buffer, sizeof buffer, pos, &thread);
        EXPECT_STREQ(buffer, c.asString != nullptr ? c.asString : "unset") << c.operand;
        EXPECT_FALSE(thread.m_codeFault) << c.operand;
    }
}

// Two kinds of absence give different lines: the function's work exists but has no string 3, then
// the work itself has been released. The first still counts as a string and empties the buffer.
TEST_F(ScriptExpressionTest, FunctionWorkStringMessages) {
    ScriptScn script;
    ASSERT_TRUE(loadSource(script, ".function Main\nMain:\n  op! 27 typed:fstr:3\n"));
    ScriptScnThread thread;
    thread.init();
    thread.attachScript(&script);
    ASSERT_TRUE(thread.startFunction("Main", true, false, true));
    char buffer[16] = "x";
    std::uint32_t pos = thread.m_codeOffset + 1;
    EXPECT_TRUE(readTypedOperand(&script, nullptr, nullptr, buffer, sizeof buffer, pos, &thread));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(logged(1, "ScriptThread::getFunctionStrWorkValue(3) is null\n"));
    thread.releaseFunctionWork(true);
    pos = thread.m_codeOffset + 1;
    readTypedOperand(&script, nullptr, nullptr, buffer, sizeof buffer, pos, &thread);
    EXPECT_TRUE(logged(1, "ScriptThread::getFunctionStrWorkValue(3) fwork not found\n"));
}

TEST_F(ScriptExpressionTest, SelectorsNameTheLoadedScripts) {
    ScriptScn scripts[16];
    // Paired by position with selectors: the script in field slot 2 answers selector 0, slot 4
    // answers selector 12, and so on. An entry added to one array needs its partner in the other.
    const std::int32_t kinds[] = {2, 4, 6, 7, 9, 1, 11, 12, 8, 13, 14, 15};
    const std::uint32_t selectors[] = {0, 12, 14, 15, 18, 19, 21, 22, 23, 24, 25, 27};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        m_field.m_scripts[kinds[i]] = &scripts[i];
    }
    ScriptScn system;
    m_app.setSystemScript(&system);
    ScriptScn own;
    ScriptScnThread thread;
    thread.init();
    thread.attachScript(&own);
    for (std::size_t i = 0; i < std::size(selectors); ++i) {
        EXPECT_EQ(getScriptBySelector(&own, &thread, selectors[i]), &scripts[i]) << selectors[i];
    }
    EXPECT_EQ(getScriptBySelector(&own, &thread, 10), &system);
    EXPECT_EQ(getScriptBySelector(&own, &thread, 11), &own);
    for (std::uint32_t battle : {17u, 26u, 28u, 1u, 200u}) {
        EXPECT_EQ(getScriptBySelector(&own, &thread, battle), nullptr) << battle;
    }
    ScriptScn animation;
    m_field.addCharacter(3).m_animationScript = &animation;
    // Selector 16 depends on the thread: it gives the animation script of the character whose id
    // the thread carries.
    thread.m_chrId = 3;
    EXPECT_EQ(getScriptBySelector(&own, &thread, 16), &animation);
    // Without a field map the field's selectors give null, while the system script still resolves
    // because the application holds it.
    setFieldMap(nullptr);
    EXPECT_EQ(getScriptBySelector(&own, &thread, 0), nullptr);
    EXPECT_EQ(getScriptBySelector(&own, &thread, 10), &system);
}

// The checks build on one another, since party, lists, flags and modes changed by one stay in
// force for the next; moving a line can change later answers.
TEST_F(ScriptExpressionTest, CharacterReferences) {
    for (std::uint16_t id : {1, 2, 3, 4, 5}) {
        m_field.addCharacter(id);
    }
    FakeCharacter& acting = m_field.addCharacter(20);
    acting.m_idMap[3021] = 4;
    FakeCharacter& carried = m_field.addCharacter(30);
    acting.m_carried = &carried;
    acting.m_partner = 2;
    m_field.m_player = m_field.findChara(5, 1);
    ScriptScn script;
    ScriptScnThread thread;
    thread.init();
    thread.m_chrId = 20;
    auto idOf = [&](std::uint16_t ref) -> int {
        ScriptCharacter* c = script.resolveChara(ref, &thread, 0);
        return c != nullptr ? c->getId() : -1;
    };
    for (std::uint16_t id : {1, 3, 4}) {
        m_app.addPartyMember(id);
    }
    // The low digit is a party slot counted from 0: in the party 1, 3, 4, slot 2 is character 4
    // and slot 3 is empty.
    EXPECT_EQ(idOf(0xFD02), 4);
    EXPECT_EQ(idOf(0xFD03), -1);
    CharacterList alternative;
    alternative.add(2);
    m_app.setAltPartyList(alternative);
    EXPECT_EQ(idOf(0xFD00), 1);
    // While flag 814 is set, the alternative list replaces the party, so slot 0 becomes character
    // 2.
    m_app.setFlag(814);
    EXPECT_EQ(idOf(0xFD00), 2);
    m_app.resetFlag(814);
    // A party of two: slot 2 names nobody.
    m_app.removePartyMember(4);
    EXPECT_EQ(idOf(0xFD02), -1);

    EXPECT_EQ(idOf(0xFD40), -1);  // an empty exclusion list gives nobody
    CharacterList excluded;
    excluded.add(1);
    m_app.setExclusionList(excluded);
    // Gives the first party member not on the exclusion list: with 1 excluded from the party 1, 3,
    // that is 3.
    EXPECT_EQ(idOf(0xFD40), 3);
    EXPECT_EQ(idOf(0xF030), 1);
    m_app.set_menu_chr_flag(1, 48, -1);
    EXPECT_EQ(idOf(0xF030), 3);
    EXPECT_EQ(idOf(0xF039), -1);  // character 0 is not on the field
    EXPECT_EQ(idOf(0xF03A), 2);
    CharacterList team;
    team.add(5);
    m_app.setTeamList(2, team);
    EXPECT_EQ(idOf(0xF0A2), 5);

    EXPECT_EQ(idOf(0xF0A8), -1);
    // Adding a candidate isn't enough; the reference resolves only after pick(). A single
    // candidate keeps the random choice predictable.
    ScriptPickList::add(3);
    EXPECT_EQ(idOf(0xF0A8), -1);
    ASSERT_TRUE(ScriptPickList::pick());
    EXPECT_EQ(idOf(0xF0A8), 3);

    // 3021 is translated by the acting character's own id map to 4, while 3022 has no entry and no
    // character of that id.
    EXPECT_EQ(idOf(3021), 4);
    EXPECT_EQ(idOf(3022), -1);
    EXPECT_EQ(idOf(0xFFFE), 20);
    EXPECT_EQ(idOf(0xFE19), 30);
    EXPECT_EQ(idOf(0xFFE0), 2);
    EXPECT_EQ(idOf(0xF0AA), 5);
    EXPECT_EQ(idOf(0xFFFF), -1);
    EXPECT_EQ(idOf(0xF020), -1);  // battle rows without a battle
    m_field.m_roles[0] = m_field.findChara(3, 1);
    EXPECT_EQ(idOf(0xF015), 3);
    static_cast<FakeCharacter*>(m_field.findChara(4, 1))->m_secondId = 900;
    EXPECT_EQ(idOf(900), 4);

    // Clone mode swaps the resolved character for its clone.
    FakeCharacter& clone = m_field.addCharacter(1990);
    m_field.m_cloneMode = true;
    m_field.m_clones[3] = clone.m_id;
    EXPECT_EQ(idOf(3), 1990);
    // Character 1 has no clone entry, so it resolves to itself even in clone mode.
    EXPECT_EQ(idOf(1), 1);
    m_field.m_cloneMode = false;

    // An open menu's character set answers alone, found or not.
    ScriptTest::FakeCharacterSet menu;
    // The keys deliberately differ from the ids of the characters stored, so an answer shows which
    // set was searched: partner 2 leads to character 1, and the acting id 20 to character 2.
    menu.m_members[2] = m_field.findChara(1, 1);
    menu.m_members[20] = m_field.findChara(2, 1);
    menu.m_partner = 2;
    m_field.m_menuSet = &menu;
    EXPECT_EQ(idOf(0xFFE0), 1);
    EXPECT_EQ(idOf(0xFFFE), 2);
    EXPECT_EQ(idOf(3), -1);
    // An acting id of 1991 bypasses the open menu, so character 3 is found on the field again.
    thread.m_chrId = 1991;
    EXPECT_EQ(idOf(3), 3);
}

TEST_F(ScriptExpressionTest, CharacterValues) {
    FakeCharacter& c = m_field.addCharacter(9);
    c.m_flags = 0x41;
    c.m_size[0] = 0.5f;
    c.m_size[1] = 1.25f;
    c.m_value16[0] = 16;
    c.m_value16[1] = 61;
    c.m_position[1] = -3.5f;
    c.m_kind = 2;
    c.m_state[0][3] = 0.004f;
    c.m_state[1][2] = 7.0f;
    c.m_rotation[1] = 0.5f;
    c.m_appearance = 808;
    ScriptScn script;
    // Lengths and positions come back times 1000, while ids, flags and m_kind are unscaled. Kind
    // 21 is the heading in thousandths of a degree: 0.5 radians is about 28.6479 degrees,
    // truncated to 28647.
    const struct Case {
        std::uint32_t kind;
        std::int32_t value;
    } cases[] = {{1, 1}, {2, 0x41}, {3, 1250}, {4, 16}, {5, 0}, {6, -3500}, {8, 9}, {9, 61}, {10, 500},
                 {11, 2}, {15, 4}, {18, 7000}, {19, 0}, {20, 0}, {21, 28647}, {22, 808}, {23, 0}};
    for (const Case& k : cases) {
        EXPECT_EQ(script.getCharaValue(9, k.kind, nullptr), k.value) << k.kind;
    }
    EXPECT_EQ(script.getCharaValue(10, 1, nullptr), 0);

    // Writes: the contact margin's default for negatives, the heading in degrees x 1000.
    ASSERT_EQ(script.setCharaValue(9, 20, -1, nullptr), &c);
    EXPECT_FLOAT_EQ(c.m_contactMargin, 0.4f);
    // Zero is a real margin; only a negative value selects the default of 0.4.
    script.setCharaValue(9, 20, 0, nullptr);
    EXPECT_FLOAT_EQ(c.m_contactMargin, 0.0f);
    script.setCharaValue(9, 21, 90000, nullptr);
    EXPECT_NEAR(c.m_rotation[1], 1.5707963f, 1e-6f);
    script.setCharaValue(9, 6, 2500, nullptr);
    script.setCharaValue(9, 11, 0x1FF, nullptr);
    EXPECT_EQ(c.m_position[1], 2.5f);
    EXPECT_EQ(c.m_kind, 0xFF);
    EXPECT_EQ(script.setCharaValue(10, 6, 1, nullptr), nullptr);

    // Position references: the offset turns with the character's facing.
    c.m_position[0] = 1.0f;
    c.m_position[1] = 0.0f;
    c.m_position[2] = 2.0f;
    // The heading of 90 degrees written above is still in force. It turns the forward offset of 1
    // from z onto x, so the position (1, 0, 2) becomes about (2, 0.5, 2), and the heading is also
    // added to the caller's rotation.
    const float offset[3] = {0.0f, 0.5f, 1.0f};
    float rotation[3] = {0.0f, 0.25f, 0.0f};
    float out[4];
    getCharaPosition(&script, out, nullptr, 9, offset, rotation, nullptr);
    EXPECT_NEAR(out[0], 1.0f + std::sin(1.5707963f), 1e-5f);
    EXPECT_NEAR(out[1], 0.5f, 1e-6f);
    EXPECT_NEAR(out[2], 2.0f, 1e-5f);
    EXPECT_NEAR(rotation[1], 0.25f + 1.5707963f, 1e-6f);
    // With no such character the offset itself is the result, and a null rotation is accepted.
    getCharaPosition(&script, out, nullptr, 10, offset, nullptr, nullptr);
    EXPECT_EQ(out[2], 1.0f);
    // The base class finds no characters even though 9 is on the field; the lookups tested above
    // come from ScriptScn.
    KX3Script base;
    EXPECT_EQ(base.getCharaValue(9, 1, nullptr), 0);
    EXPECT_EQ(base.resolveChara(9, nullptr, 0), nullptr);
}

}  // namespace

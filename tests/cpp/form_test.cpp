// Forms: UTF-8 values through the code page, callables as leave checks and
// accept routines, classes, what the user did not change kept as it was.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cpp_fixture.hpp"

namespace {

using cellkit::Colour;
using cellkit::Form;
using cellkit::Key;
using cellkit::KeyCode;
using cellkit::Leave;
using cellkit::Window;
using cellkit::test::text;

class FormTest : public cellkit::test::CppTest {
protected:
    void SetUp() override {
        CppTest::SetUp();
        w.emplace(cellkit::Rect{10, 5, 50, 12}, Colour::white, Colour::black);
    }
    std::optional<Window> w;
};

TEST_F(FormTest, ValuesAreUtf8ThroughTheScreensCodePage) {
    Form form;
    form.add(2, 3, "Name: __________").value = "Zoë";
    form.add(3, 3, "City: __________").value = "Köln";
    term->type("\x94");  // ö typed over the Z, in overwrite mode? insert: before it
    tab();
    f(10);
    const Key k = form.run();
    EXPECT_TRUE(k.is(KeyCode::f10));
    EXPECT_EQ(form[0].value, "öZoë");
    EXPECT_EQ(form[1].value, "Köln") << "untouched";
    EXPECT_EQ(text(6, 12, 27), "Name: öZoë      ");
    EXPECT_EQ(form.last_field(), 1U);
}

TEST_F(FormTest, AValueTheFieldCannotShowIsKeptUnlessTheUserChangesIt) {
    Form form;
    form.add(2, 3, "_____").value = "Łódź, Poland";  // too long, and Ł, ó... not in 437
    form.add(3, 3, "__________").value = "trailing  ";
    form.add(4, 3, "______").value = "Łódź";  // fits, but not in 437
    form.add(5, 3, "__").value = "abc";       // too long
    const auto shown = [&](std::size_t i) {
        const Form::Shown s = form.shown(i);
        return std::vector<bool>{s.cut, s.replaced, s.whole()};
    };
    EXPECT_EQ(shown(0), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(shown(1), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(shown(2), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(shown(3), (std::vector<bool>{true, false, false}));
    for (int i = 0; i < 4; ++i) tab();
    esc();
    form.run();
    EXPECT_EQ(form[0].value, "Łódź, Poland");
    EXPECT_EQ(form[2].value, "Łódź");
    EXPECT_EQ(form[3].value, "abc");
    EXPECT_EQ(form[1].value, "trailing  ");
    // Changed: the field's text replaces it.
    term->extended(83);  // Del
    esc();
    form.run();
    EXPECT_EQ(form[0].value, "ód?,") << "the ? in place of Ł deleted";
}

TEST_F(FormTest, ALeaveCheckIsALambdaCapturingALocal) {
    int asked = 0;
    std::vector<std::string> values_seen;
    Form form;
    auto& year = form.add(2, 3, "Year: ____");
    year.classes = "9999";
    year.leave = [&](const std::string& value, const Key& key) -> Leave {
        ++asked;
        values_seen.push_back(value);
        if (key.is(KeyCode::esc)) return true;
        return value.size() == 4 ? Leave(true) : Leave::stay(static_cast<int>(value.size()) + 1);
    };
    form.add(3, 3, "Note: ____");
    term->type("19");
    tab();             // refused: two digits
    term->type("x9");  // x is no digit
    term->type("9");
    esc();  // in the next field: filling the 4th left by itself (as Right)
    form.run();
    EXPECT_EQ(form[0].value, "1999");
    EXPECT_EQ(values_seen, (std::vector<std::string>{"19", "1999"}));
    EXPECT_EQ(asked, 2);
    EXPECT_GE(term->bells(), 2) << "the refused Tab and the x";
}

TEST_F(FormTest, AcceptSeesTheCharacterAsUtf8) {
    std::vector<std::string> asked;
    Form form;
    auto& f = form.add(2, 3, "___");
    f.accept = [&](int position, const std::string& c) {
        asked.push_back(std::to_string(position) + c);
        return c != "ß";
    };
    term->type("\xe1");  // ß in 437: refused
    term->type("\x81");  // ü
    esc();
    form.run();
    EXPECT_EQ(form[0].value, "ü");
    EXPECT_EQ(asked, (std::vector<std::string>{"1ß", "1ü"}));
}

TEST_F(FormTest, HelpSeesTheFieldBeingEdited) {
    Form form;
    form.add(2, 3, "___").help = "first";
    form.add(3, 3, "___").help = "second";
    std::vector<std::string> helps;
    cellkit::Help help(KeyCode::f1, [&] { helps.push_back(form[*form.editing()].help); });
    f(1);
    tab();
    f(1);
    esc();
    form.run();
    EXPECT_EQ(helps, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(form.editing());
}

TEST_F(FormTest, RefusalsThrowAndChangeNothing) {
    Form empty;
    EXPECT_THROW(empty.run(), cellkit::Error);
    Form bad;
    bad.add(2, 3, "___").classes = "9z9";
    EXPECT_THROW(bad.run(), cellkit::Error);
    // Inside a form, another cannot start.
    Form outer, inner;
    outer.add(2, 3, "___").value = "out";
    inner.add(3, 3, "___");
    bool refused = false;
    cellkit::Help help(KeyCode::f1, [&] {
        try {
            inner.run();
        } catch (const cellkit::Error&) {
            refused = true;
        }
    });
    f(1);
    esc();
    EXPECT_TRUE(outer.run().is(KeyCode::esc));
    EXPECT_TRUE(refused);
    EXPECT_EQ(outer[0].value, "out");
    EXPECT_EQ(term->pending(), 0U);
}

TEST_F(FormTest, StartsOnTheFieldAskedForAndBlanksOnRequest) {
    Form form;
    form.add(2, 3, "___").value = "abc";
    form.add(3, 3, "___").value = "def";
    term->type("x");
    term->extended(73);  // PgUp ends it
    EXPECT_TRUE(form.run(7, true).is(KeyCode::pgup));
    EXPECT_EQ(form[0].value, "");
    EXPECT_EQ(form[1].value, "x");
    EXPECT_EQ(form.last_field(), 1U);
}

}  // namespace

// The dialogs' C++ face: results told apart, UTF-8 texts and values, the
// open boxes closing with their scope, and refusals as exceptions.
#include <cellkit/window.h>

#include <string>
#include <vector>

#include "cpp_fixture.hpp"

namespace {

using cellkit::test::CppTest;
using cellkit::test::text;
using cellkit::test::vram;

using CppDialogs = CppTest;

bool on_screen(const std::string& s) {
    for (int row = 1; row <= 25; ++row)
        if (text(row).find(s) != std::string::npos) return true;
    return false;
}

TEST_F(CppDialogs, MessagesAndQuestionsTellEscApartFromEveryButton) {
    tab();
    enter();
    EXPECT_EQ(cellkit::message("Save?", cellkit::Buttons::yes_no_cancel),
              std::optional<std::size_t>(1));
    esc();
    EXPECT_EQ(cellkit::ask("Go on?"), std::nullopt);
    term->typed('y');
    EXPECT_EQ(cellkit::ask("Go on?"), std::optional<bool>(true));
    cellkit::DialogOptions o;
    o.default_no = true;
    o.title = "Café";
    enter();
    EXPECT_EQ(cellkit::ask("Delete the crème brûlée?", o), std::optional<bool>(false));
    const auto& f = term->frames().back();
    bool title = false, body = false;
    for (int row = 1; row <= 25; ++row) {
        title = title || text(f, row).find(" Café ") != std::string::npos;
        body = body || text(f, row).find("crème brûlée") != std::string::npos;
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(body);
    EXPECT_EQ(curr_wnd, 0);
}

TEST_F(CppDialogs, MenusAndListsReturnTheirChoices) {
    const std::vector<cellkit::Item> fruit = {
        {"apple", "red"}, {"banana", "yellow"}, {"cherry", ""}};
    term->typed('b');
    enter();
    const cellkit::Chosen c = cellkit::menu("Pick", fruit);
    EXPECT_EQ(c.outcome, cellkit::Outcome::ok);
    EXPECT_EQ(c.item, 1U);
    tab();
    enter();
    EXPECT_EQ(cellkit::menu("Pick", fruit).outcome, cellkit::Outcome::cancel);
    EXPECT_THROW(cellkit::menu("Pick", {}), cellkit::Error);

    std::vector<cellkit::Item> extras = {{"cheese", "", true}, {"olives", "", false}};
    term->typed(' ');
    down();
    term->typed(' ');
    enter();
    EXPECT_EQ(cellkit::checklist("Extras", extras), cellkit::Outcome::ok);
    EXPECT_FALSE(extras[0].on);
    EXPECT_TRUE(extras[1].on);
    down();
    term->typed(' ');
    esc();
    EXPECT_EQ(cellkit::radiolist("One", extras), cellkit::Outcome::escape);
    EXPECT_FALSE(extras[0].on);  // unchanged by Esc
    EXPECT_TRUE(extras[1].on);
}

TEST_F(CppDialogs, InputValuesAreUtf8AndPasswordsComeBackWhole) {
    term->extended(79);  // End
    term->typed('d');
    term->typed(130);  // é in code page 437
    enter();
    const cellkit::Entered e = cellkit::input("Name", "abc");
    EXPECT_EQ(e.outcome, cellkit::Outcome::ok);
    EXPECT_EQ(e.value, "abcdé");
    term->type("9123456789");
    enter();
    EXPECT_EQ(cellkit::input("Phone", "", "(___) ___-____").value, "9123456789");
    term->type("hunter2");
    enter();
    EXPECT_EQ(cellkit::password("Password").value, "hunter2");
    esc();
    const cellkit::Entered gone = cellkit::input("Name", "kept");
    EXPECT_EQ(gone.outcome, cellkit::Outcome::escape);
    EXPECT_EQ(gone.value, "");
    EXPECT_THROW(cellkit::input("x", "", "no positions"), cellkit::Error);
}

TEST_F(CppDialogs, AGaugeAndAnInfoBoxCloseWithTheirScope) {
    cellkit::test::fill_pattern();
    const auto before = vram();
    {
        cellkit::Gauge g("Working", 10);
        EXPECT_TRUE(on_screen("10%"));
        g.update(60, "Nearly");
        EXPECT_TRUE(on_screen("60%"));
        EXPECT_TRUE(on_screen("Nearly"));
        EXPECT_THROW(cellkit::InfoBox("second"), cellkit::Error);  // one at a time
        establish_window(1, 1, 10, 4, 7, 0, 1);
        EXPECT_THROW(g.update(70), cellkit::Error);
        delete_window();
        g.update(70);
    }
    EXPECT_EQ(vram(), before);
    {
        cellkit::InfoBox info("Loading");
        EXPECT_TRUE(on_screen("Loading"));
        info.close();
        EXPECT_EQ(vram(), before);
    }
    EXPECT_EQ(curr_wnd, 0);
}

TEST_F(CppDialogs, TheViewerAndItsRefusals) {
    enter();
    EXPECT_TRUE(cellkit::view_text("one\ntwo"));
    esc();
    EXPECT_FALSE(cellkit::view_text("one\ntwo"));
    try {
        cellkit::view_file("/nonexistent/file");
        FAIL() << "no exception";
    } catch (const cellkit::Error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/file: No such file"), std::string::npos)
            << e.what();
    }
    for (int i = 0; i < 10; ++i) establish_window(1, 1, 10, 4, 7, 0, 0);
    EXPECT_THROW(cellkit::message("x"), cellkit::Error);
}

}  // namespace

/*
 * Tests CFileDialog with its native dialog replaced by a hook that records each request and
 * returns the chosen path, or nullopt for a cancel. The cases cover the conversion of filter
 * strings to name filters, when the default extension is added, the overwrite question and the
 * return to the dialog after it is declined, and the folder each file kind remembers. The hook is
 * static, so each test that sets it sets it back to nullptr at the end.
 */
#include "ui/framework/file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/temp_folder.h"
#include "ui/framework/message_box.h"
#include "ui/ui_test_support.h"

namespace {
constexpr const char* kConfigFilter = "Configuration File (*.cfg)|*.cfg||";
}

// Pairs are joined by ";;", and a description that lacks its patterns gets them in parentheses,
// with ";" turned into spaces. An empty or incomplete filter gives no name filters.
TEST(FileDialog, FilterStringsBecomeNameFilters) {
    const std::pair<const char*, const char*> cases[] = {
        {"Configuration File (*.cfg)|*.cfg|All Files (*.*)|*.*||",
         "Configuration File (*.cfg);;All Files (*.*)"},
        {"Tables|*.txt;*.csv||", "Tables (*.txt *.csv)"},
        {"", ""},
        {"Broken|", ""},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(CFileDialog::ToNameFilters(filter), expected) << filter;
}

TEST(FileDialog, TheDefaultExtensionIsAddedOnlyToANameWithoutOne) {
    const std::pair<std::optional<std::string>, std::pair<int, const char*>> cases[] = {
        {"/tmp/a", {IDOK, "/tmp/a.cfg"}},
        {"/tmp/a.txt", {IDOK, "/tmp/a.txt"}},
        {"/tmp/v1.2/a", {IDOK, "/tmp/v1.2/a.cfg"}},
        {std::nullopt, {IDCANCEL, ""}},
    };
    for (const auto& [answer, expected] : cases) {
        CFileDialog::SetHook([&answer](const CFileDialog::Request& request) {
            EXPECT_FALSE(request.open);
            // Only the first pair of kConfigFilter exists, so nothing follows it.
            EXPECT_EQ(request.nameFilters, "Configuration File (*.cfg)");
            return answer;
        });
        CFileDialog dialog(CFileKind::kConfiguration, false, "cfg", "",
                           OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kConfigFilter);
        EXPECT_EQ(dialog.DoModal(), expected.first);
        EXPECT_EQ(dialog.GetPathName(), expected.second);
    }
    // Resetting the hook keeps this test's lambda, which refers to a loop variable that is gone by
    // now, out of later tests.
    CFileDialog::SetHook(nullptr);
}

// The question names the file the save writes; declining it goes back to the dialog. An open takes the
// file chosen, with the default extension only where no file of the name is there.
TEST(FileDialog, ASaveAsksAboutTheNameItWrites) {
    const CTempFolder dir;
    WriteBytes(dir / ".team.cfg", "kept");
    WriteBytes(dir / "plant.cfg", "kept");
    WriteBytes(dir / "plant", "kept");
    const struct Case {
        const char* typed;
        int answer;
        const char* written;  // empty: cancelled when the dialog comes back
        const char* asked;    // empty: no question
        bool open = false;
    } cases[] = {
        {".team", IDYES, ".team.cfg", ".team.cfg"},
        {"plant", IDYES, "plant.cfg", "plant.cfg"},
        {".team", IDNO, "", ".team.cfg"},
        {"new", IDNO, "new.cfg", ""},
        {"plant  ", IDYES, "plant.cfg", "plant.cfg"},
        {"plant", IDNO, "plant", "", true},
        {".team", IDNO, ".team.cfg", "", true},
    };
    for (const Case& c : cases) {
        int shown = 0;
        CFileDialog::SetHook([&](const CFileDialog::Request&) -> std::optional<std::string> {
            // The second showing cancels, so a declined question ends in IDCANCEL with two
            // showings.
            if (shown++ > 0) return std::nullopt;
            return dir / c.typed;
        });
        CMessageBoxRecorder boxes(c.answer);
        CFileDialog dialog(CFileKind::kConfiguration, c.open, "cfg", "",
                           OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kConfigFilter);
        EXPECT_EQ(dialog.DoModal(), *c.written ? IDOK : IDCANCEL) << c.typed;
        EXPECT_EQ(dialog.GetPathName(), *c.written ? dir / c.written : "") << c.typed;
        EXPECT_EQ(boxes.texts, *c.asked
                                   ? std::vector<std::string>{std::string(c.asked) +
                                                              " already exists.\nDo you want to replace it?"}
                                   : std::vector<std::string>{})
            << c.typed;
        // For example, ".team" with IDNO asks once, shows the dialog again and cancels, so shown
        // is 2.
        EXPECT_EQ(shown, *c.written ? 1 : 2) << c.typed;
    }
    CFileDialog::SetHook(nullptr);
}

TEST(FileDialog, EachKindOpensInTheFolderOfItsLastFile) {
    const CTempFolder dir;
    std::filesystem::create_directories(dir / "configs");
    std::filesystem::create_directories(dir / "tables");
    std::vector<std::string> folders;
    std::string answer;
    CFileDialog::SetHook([&](const CFileDialog::Request& request) -> std::optional<std::string> {
        folders.push_back(request.folder);
        return answer;
    });
    const auto choose = [&](CFileKind kind, bool open, const std::string& path) {
        answer = path;
        CFileDialog(kind, open).DoModal();
    };
    choose(CFileKind::kConfiguration, true, dir / "configs/a.cfg");
    choose(CFileKind::kTable, false, dir / "tables/t.txt");
    choose(CFileKind::kConfiguration, false, dir / "b.cfg");
    choose(CFileKind::kTable, true, dir / "tables/u.txt");
    choose(CFileKind::kConfiguration, true, dir / "b.cfg");
    // A folder removed since opens the dialog where it opened at first.
    std::filesystem::remove(dir / "tables");
    choose(CFileKind::kTable, true, dir / "t.txt");
    // The first two entries are each kind's first use and are skipped. After that, a kind opens in
    // the folder of its last file whether that file was opened or saved, and a removed folder
    // gives "".
    EXPECT_EQ(std::vector<std::string>(folders.begin() + 2, folders.end()),
              (std::vector<std::string>{dir / "configs", dir / "tables", dir.Path(), ""}));
    CFileDialog::SetHook(nullptr);
}

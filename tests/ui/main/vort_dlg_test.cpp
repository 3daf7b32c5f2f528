/*
 * Tests of the main dialog, driven through the shared UI test helpers. Each test sets the
 * language, and often places a file-side parameter set in the static buffer. It then runs the
 * dialog modally with a callback that reads or clicks its controls while the event loop turns. The
 * run's result (IDOK, 0 or kLeftOpen) shows how the loop ended. The fixture clears the static
 * buffer and language state around each test, and several tests save screenshots to a directory
 * for people to look at.
 */
#include "ui/main/vort_dlg.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "model/device/device_type.h"
#include "platform/admin_mode.h"
#include "platform/profile.h"
#include "platform/program_path.h"
#include "platform/resource_module.h"
#include "ui/framework/dialog_font.h"
#include "ui/framework/tab_ctrl.h"
#include "ui/common/language.h"
#include "ui/common/static_buffer.h"
#include "ui/main/main_dialog_support.h"
#include "ui/ui_test_support.h"
#include "ui/app/vort_app.h"

namespace {
// The file-side set start-up makes for a stored type id.
std::unique_ptr<CParBase> MakeSet(int typeId) {
    // The stored id is what CreateFileSideSet reads to pick the type. The profile file is removed
    // afterwards, so the test itself starts with no stored id.
    WriteProfileInt("Settings", "DeviceId", typeId);
    CDeviceType registry;
    std::unique_ptr<CParBase> set = CVORTApp::CreateFileSideSet(registry);
    std::filesystem::remove(ProfilePath());
    return set;
}

class MainDialogTest : public testing::Test {
protected:
    // The module directory is set for each test because a test may point it elsewhere, for example
    // at an empty folder.
    void SetUp() override {
        ResetLanguageState();
        SetLanguageModuleDirectory(BRIMLOW_MODULE_DIR);
        StaticBuffer().Clear();
    }
    void TearDown() override {
        StaticBuffer().Clear();
        ResetLanguageState();
    }

    CTemporaryProfile m_profile;
};
}  // namespace

// The cases show that no stored id, 0, 42 and -3 all fall back to type 2 with model code "K9R",
// while the stored types 7 and 3 are kept. A case without a stored value is labelled -99 in
// failure messages.
TEST_F(MainDialogTest, TheFileSideStartsWithTheStoredTypeOrType2AndShowsItsModel) {
    SetLanguage(0);
    struct Case {
        std::optional<int> stored;
        int typeId;
        const char* modelCode;
        const char* modelName;
    } cases[] = {
        {std::nullopt, 2, "K9R", "K9RS,K9R"}, {0, 2, "K9R", "K9RS,K9R"},  {42, 2, "K9R", "K9RS,K9R"},
        {-3, 2, "K9R", "K9RS,K9R"},           {7, 7, "K9U3", "K9U(Res)"}, {3, 3, "K9PM", "K9PM"},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.stored.value_or(-99));
        // Removing the profile keeps the previous case's stored id from leaking into the next
        // case, which matters for the case without a stored value.
        std::filesystem::remove(ProfilePath());
        if (c.stored) WriteProfileInt("Settings", "DeviceId", *c.stored);
        CDeviceType registry;
        std::unique_ptr<CParBase> set = CVORTApp::CreateFileSideSet(registry);
        ASSERT_NE(set, nullptr) << label;
        // A copy: the registry keeps its own set.
        EXPECT_NE(set.get(), registry.GetParBase()) << label;
        EXPECT_EQ(set->GetTypeId(), c.typeId) << label;
        EXPECT_EQ(set->GetModelCode(), c.modelCode) << label;

        // The dialog takes the set from the static buffer when it is built, and its model name
        // field shows the model of that set's type, e.g. "K9U(Res)" for type 7.
        StaticBuffer().PutParameterSet(std::move(set));
        CVORTDlg dialog;
        RunModal(dialog,
                 [&] { EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kModelName), c.modelName) << label; });
    }
}

// The same dialog object is run three times. The language button ends a run with IDOK so the
// caller can rebuild the dialog in the other language; the close box ends it with 0.
TEST_F(MainDialogTest, TheLanguageButtonRebuildsInTheOtherLanguageAndKeepsTheFileSide) {
    SetLanguage(0);
    StaticBuffer().PutParameterSet(MakeSet(7));
    const CParBase* fileSet = nullptr;
    CVORTDlg dialog;

    const int first = RunModalSettled(dialog, [&] {
        fileSet = dialog.GetFileSideSet();
        EXPECT_EQ(dialog.GetWindowText(), "Setrova Version " BRIMLOW_TEST_VERSION);
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kConnect), "Connect");
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kLanguage), "Japanese");
        // Enabled by the first poll result, which finds the dialog offline.
        ASSERT_TRUE(PumpUntil([&] { return dialog.IsDlgItemEnabled(CVORTDlg::kLanguage); }));
        // The user picks the file tab "Option" (group 1).
        dialog.GetDlgItemAs<CTabCtrl>(CVORTDlg::kFileTab)->Bar()->setCurrentIndex(2);
        // Clicking the language button ends the first modal run; the checks below show the
        // language switched from 0 to 1.
        dialog.GetDlgItemAs<QPushButton>(CVORTDlg::kLanguage)->click();
    });
    EXPECT_EQ(first, IDOK);
    EXPECT_EQ(GetLanguage(), 1);
    // MakeSet removed the profile, so the value 7 here was written back from the file-side set
    // during the run; -7 would mean no value was stored.
    EXPECT_EQ(GetProfileInt("Settings", "DeviceId", -7), 7);

    const int second = RunModalSettled(dialog, [&] {
        // The rebuilt dialog keeps the same set object, and the static buffer is left empty, so
        // the set was handed over rather than remade.
        EXPECT_EQ(dialog.GetFileSideSet(), fileSet);
        EXPECT_FALSE(StaticBuffer().HoldsParameterSet());
        // The tab index 2 chosen before the rebuild survives and still maps to file group 1.
        EXPECT_EQ(dialog.GetFileGroup(), 1);
        EXPECT_EQ(dialog.GetCurSel(CVORTDlg::kFileTab), 2);
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kConnect), "接続");
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kLanguage), "English");
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kModelName), "K9U(Res)");
        EXPECT_EQ(dialog.GetDlgItemAs<CTabCtrl>(CVORTDlg::kDeviceTab)->GetItemText(0), "デバイス情報");
        // Back again, then the close box ends the program's loop.
        ASSERT_TRUE(PumpUntil([&] { return dialog.IsDlgItemEnabled(CVORTDlg::kLanguage); }));
        dialog.GetDlgItemAs<QPushButton>(CVORTDlg::kLanguage)->click();
    });
    EXPECT_EQ(second, IDOK);
    EXPECT_EQ(GetLanguage(), 0);

    // Closing the window writes the file side's type back, so the 3 stored here is replaced by 7,
    // and the dialog no longer holds a set afterwards.
    WriteProfileInt("Settings", "DeviceId", 3);
    const int third = RunModal(
        dialog,
        [&] {
            EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kConnect), "Connect");
            dialog.GetWindow()->close();
        },
        true);
    EXPECT_EQ(third, 0);
    EXPECT_EQ(GetProfileInt("Settings", "DeviceId", -7), 7);
    EXPECT_EQ(dialog.GetFileSideSet(), nullptr);
}

// With the module directory pointing at an empty folder, Japanese cannot be loaded. The language
// button therefore keeps offering "Japanese", and each click still ends the run with IDOK and
// language 1.
TEST_F(MainDialogTest, WithoutTheModuleTheJapaneseButtonAsksForJapaneseAgain) {
    CTemporaryProfile emptyFolder;
    SetLanguageModuleDirectory(emptyFolder.Directory());
    CMessageBoxRecorder boxes;
    SetLanguage(1);
    CVORTDlg dialog;
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(RunModalSettled(dialog,
                                  [&] {
                                      EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kLanguage), "Japanese")
                                          << pass;
                                      ASSERT_TRUE(PumpUntil(
                                          [&] { return dialog.IsDlgItemEnabled(CVORTDlg::kLanguage); }));
                                      dialog.GetDlgItemAs<QPushButton>(CVORTDlg::kLanguage)->click();
                                  }),
                  IDOK);
        EXPECT_EQ(GetLanguage(), 1) << pass;
    }
    // Across the dialog's creation and the two passes, exactly three identical message boxes are
    // recorded.
    EXPECT_EQ(boxes.texts, std::vector<std::string>(3, "Can't load language module"));
    StaticBuffer().Clear();
}

// kLeftOpen means the callback returned while the dialog was still running, so neither Ok nor
// Cancel ended it.
TEST_F(MainDialogTest, EnterAndEscDoNotEndTheMainDialog) {
    SetLanguage(0);
    CVORTDlg dialog;
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           dialog.DispatchOk();
                           dialog.DispatchCancel();
                       }),
              kLeftOpen);
}

TEST_F(MainDialogTest, ScreenshotsOfBothLanguages) {
    std::filesystem::create_directories(BRIMLOW_SCREENSHOT_DIR);
    const std::pair<int, const char*> languages[] = {{0, "main_dialog_en.png"}, {1, "main_dialog_jpn.png"}};
    for (const auto& [row, name] : languages) {
        SetLanguage(row);
        StaticBuffer().PutParameterSet(MakeSet(2));
        CVORTDlg dialog;
        const std::string path = std::string(BRIMLOW_SCREENSHOT_DIR) + "/" + name;
        std::filesystem::remove(path);
        RunModal(dialog, [&] { EXPECT_TRUE(dialog.GetWindow()->grab().save(QString::fromStdString(path))); });
        const QImage shot(QString::fromStdString(path));
        // The saved image must match the dialog's 608 x 362 dialog units converted to pixels.
        EXPECT_EQ(shot.size(), DialogUnitsToPixels(0, 0, 608, 362).size()) << name;
    }
}

// ctest runs this suite alone, at 150 % on the 1920 x 1080 screen (QT_SCALE_FACTOR=1.5): the window is no
// larger than the screen, and each button of the bottom rows can be scrolled into view on it.
using ScaledScreen = MainDialogTest;
// The test is skipped unless the scale factor is set, because the scroll behaviour being checked
// only appears on the scaled screen.
TEST_F(ScaledScreen, EveryButtonOfTheBottomRowsCanBeScrolledIntoView) {
    if (!std::getenv("QT_SCALE_FACTOR")) GTEST_SKIP() << "runs at a scale of 1.5";
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->devicePixelRatio(), 1.5);
    const QRect room = screen->availableGeometry();
    for (int language : {0, 1}) {
        SetLanguage(language);
        CVORTDlg dialog;
        RunModal(dialog, [&] {
            QWidget* window = dialog.GetWindow();
            EXPECT_TRUE(room.contains(window->frameGeometry())) << language;
            auto* area = window->findChild<QScrollArea*>();
            ASSERT_NE(area, nullptr);
            // The viewport's rectangle is taken in global coordinates so it can be compared with
            // each button's global rectangle and with the screen's available area.
            const QRect view(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
            for (int id : {CVORTDlg::kUpload, CVORTDlg::kDownload, CVORTDlg::kCompare, CVORTDlg::kTrendGraph,
                           CVORTDlg::kLanguage}) {
                QWidget* button = dialog.GetDlgItem(id);
                // After scrolling, each button must lie wholly inside both the viewport and the
                // screen.
                area->ensureWidgetVisible(button);
                const QRect shown(button->mapToGlobal(QPoint()), button->size());
                EXPECT_TRUE(view.contains(shown) && room.contains(shown)) << language << " " << id;
            }
            SaveScreenshot(window, language ? "main_dialog_scaled_jpn.png" : "main_dialog_scaled_en.png");
        });
    }
}

TEST_F(MainDialogTest, TheWindowCarriesTheProgramIconInItsThreeSizes) {
    SetLanguage(0);
    CVORTDlg dialog;
    QIcon icon;
    RunModal(dialog, [&] { icon = dialog.GetWindow()->windowIcon(); });
    ASSERT_FALSE(icon.isNull());
    // The three sizes on a light and on a dark title bar, to be looked at.
    constexpr int kGap = 8;
    // The sheet is 16 + 32 + 48 + 4 * 8 = 128 wide and 2 * (48 + 16) = 128 high. Its top half is
    // light and its bottom half dark.
    QImage sheet(16 + 32 + 48 + 4 * kGap, 2 * (48 + 2 * kGap), QImage::Format_RGB32);
    QPainter painter(&sheet);
    painter.fillRect(0, 0, sheet.width(), sheet.height() / 2, QColor(230, 230, 230));
    painter.fillRect(0, sheet.height() / 2, sheet.width(), sheet.height() / 2, QColor(40, 40, 48));
    int x = kGap;
    // The icons are drawn left to right at x = 8, 32 and 72, and at y = 8 and 72 in the two
    // halves.
    for (int side : {16, 32, 48}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side))) << side;
        for (int y : {kGap, sheet.height() / 2 + kGap}) painter.drawPixmap(x, y, icon.pixmap(side, side));
        x += side + kGap;
    }
    painter.end();
    std::filesystem::create_directories(BRIMLOW_SCREENSHOT_DIR);
    EXPECT_TRUE(
        sheet.save(QString::fromStdString(std::string(BRIMLOW_SCREENSHOT_DIR) + "/program_icon.png")));
}

// For both languages and each of the five device tabs, the selected page must fill the tab
// control's display area exactly and be visible.
TEST_F(MainDialogTest, EveryDevicePageCoversTheTabsDisplayArea) {
    std::filesystem::create_directories(BRIMLOW_SCREENSHOT_DIR);
    for (int language : {0, 1}) {
        SetLanguage(language);
        for (int tab = 0; tab < 5; ++tab) {
            StaticBuffer().deviceTab = tab;
            // The file side on the group with the table buttons.
            StaticBuffer().PutParameterSet(MakeSet(0));
            // Group 2 is the file group whose page has the table buttons, so their placement can
            // be checked.
            StaticBuffer().fileGroup = 2;
            CVORTDlg dialog;
            RunModal(dialog, [&] {
                const CDialog* pages[] = {&dialog.GetInfoPage(), &dialog.GetBasicPage(),
                                          &dialog.GetCalibPage(), &dialog.GetAdjustPage(),
                                          &dialog.GetLoopTestPage()};
                const QRect area = dialog.GetDlgItemAs<CTabCtrl>(CVORTDlg::kDeviceTab)->DisplayRect();
                EXPECT_EQ(pages[tab]->GetWindow()->geometry(), area) << tab;
                EXPECT_TRUE(pages[tab]->GetWindow()->isVisible()) << tab;
                CInputSettingPage& file = dialog.GetFilePage();
                const QRect list = file.GetDlgItem(CInputSettingPage::kParameterList)->geometry();
                for (int id : {CInputSettingPage::kTableButton1, CInputSettingPage::kTableButton2}) {
                    const QWidget* button = file.GetDlgItem(id);
                    // A table button hidden for this set is not checked; a visible one must lie
                    // inside the file page and below the parameter list.
                    if (!button->isVisible()) continue;
                    EXPECT_TRUE(file.GetWindow()->rect().contains(button->geometry())) << id;
                    EXPECT_LT(list.bottom(), button->geometry().top()) << id;
                }
                const std::string name = "main_dialog_tab" + std::to_string(tab) +
                                         (language ? "_jpn" : "_en");
                dialog.GetWindow()->grab().save(
                    QString::fromStdString(BRIMLOW_SCREENSHOT_DIR "/" + name + ".png"));
            });
        }
    }
    StaticBuffer().Clear();
}

// Pointing XDG_CONFIG_HOME below a plain file makes the settings folder impossible to create, so
// saving on close fails. A single warning box then names the profile path.
TEST_F(MainDialogTest, AProfileThatCannotBeWrittenIsReportedWhenTheWindowCloses) {
    SetLanguage(0);
    StaticBuffer().PutParameterSet(MakeSet(4));
    // A folder cannot be made below a plain file, not even by root.
    const std::string blocked = m_profile.Directory() + "/file";
    std::ofstream(blocked) << "x";
    setenv("XDG_CONFIG_HOME", (blocked + "/config").c_str(), 1);
    CVORTDlg dialog;
    CMessageBoxRecorder boxes;
    // The close box ends the run with 0, and the failed save is reported at that point.
    EXPECT_EQ(RunModalSettled(dialog, [&] { dialog.GetWindow()->close(); }), 0);
    EXPECT_EQ(boxes.texts,
              std::vector<std::string>{"The settings could not be saved in " + ProfilePath() + "."});
    EXPECT_EQ(boxes.types, std::vector<unsigned>{MB_ICONWARNING});
}

TEST_F(MainDialogTest, AdministratorModeShowsTheInitializeAndCalibrationButtons) {
    SetLanguage(0);
    // A marker file at this path turns on administrator mode. It is created only in the second
    // pass and removed after each pass.
    const std::string marker = AdminMarkerPath(ProgramPath());
    for (const bool admin : {false, true}) {
        if (admin) std::ofstream(marker) << "";
        CVORTDlg dialog;
        RunModalSettled(dialog, [&] {
            for (int id : {CVORTDlg::kInitialize, CVORTDlg::kInputCalib, CVORTDlg::kOutputCalib}) {
                EXPECT_EQ(dialog.IsDlgItemShown(id), admin) << id;
            }
            // Initialize is there in every state; the calibrations need a device online.
            EXPECT_TRUE(dialog.IsDlgItemEnabled(CVORTDlg::kInitialize));
            EXPECT_FALSE(dialog.IsDlgItemEnabled(CVORTDlg::kInputCalib));
        });
        std::filesystem::remove(marker);
    }
    // Administrator mode is switched off so later tests start in normal mode.
    SetAdminMode(false);
}

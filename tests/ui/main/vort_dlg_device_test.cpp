// The main dialog against the simulated device: connection states, transfers, commands and closing.
#include "ui/main/vort_dlg.h"

#include <QComboBox>
#include <QProgressBar>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "support/request_list.h"
#include "support/sim_connection.h"
#include "support/scaled_timing.h"
#include "model/device/device_type.h"
#include "model/set/par_type_v.h"
#include "platform/profile.h"
#include "platform/resource_module.h"
#include "res/string_ids.h"
#include "ui/common/language.h"
#include "ui/common/static_buffer.h"
#include "ui/app/signal_watcher.h"
#include "ui/app/vort_app.h"
#include "ui/framework/file_dialog.h"
#include "ui/framework/popup_menu.h"
#include "ui/controls/meter.h"
#include "ui/framework/report_list_ctrl.h"
#include "ui/framework/tab_ctrl.h"
#include "ui/main/com_setting_dialog.h"
#include "ui/main/main_dialog_support.h"
#include "ui/ui_test_support.h"

namespace {
using namespace std::chrono_literals;

// Drives the main dialog against a simulated serial device and checks what the user sees and may
// do in each connection state: offline, searching, online, busy and closing. Each test builds a
// profiled simulator, fills the static buffer with a default file-side set, then runs the dialog
// modally through RunModalSettled and acts inside its lambda. Gates hold device replies so a busy
// state lasts as long as a check needs. Hooks and recorders stand in for message boxes, file
// dialogs, popup menus and modal windows, so results are read from recorded texts, simulator
// registers, request counts and the stored profile. kFailed is the general text that opens a
// failed transfer's message box.
const std::string kFailed = "Communication is Failed,Please retry.";

class MainDialogDeviceTest : public MainDialogDeviceFixture {};

// What UpdateControls makes of one state: the enabled commands (those that replace the file side as one)
// and the visible status and progress.
struct Controls {
    bool upload, download, compare, language, fileCommands, statusShown, progressShown;
    bool operator==(const Controls&) const = default;
};
// Lets gtest print a Controls as seven digits, since bools print as 0 or 1; the offline state
// {false, false, false, true, true, true, false} prints as 0001110.
std::ostream& operator<<(std::ostream& out, const Controls& c) {
    return out << c.upload << c.download << c.compare << c.language << c.fileCommands << c.statusShown
               << c.progressShown;
}
// Reads the live enabled and shown flags in the field order of Controls, so an expectation can be
// written as one brace list.
Controls ControlsOf(CVORTDlg& dialog) {
    return {dialog.IsDlgItemEnabled(CVORTDlg::kUpload),
            dialog.IsDlgItemEnabled(CVORTDlg::kDownload),
            dialog.IsDlgItemEnabled(CVORTDlg::kCompare),
            dialog.IsDlgItemEnabled(CVORTDlg::kLanguage),
            dialog.IsDlgItemEnabled(CVORTDlg::kOpenFile) && dialog.IsDlgItemEnabled(CVORTDlg::kSelect) &&
                dialog.IsDlgItemEnabled(CVORTDlg::kConnect),
            dialog.IsDlgItemShown(CVORTDlg::kStatusText),
            dialog.IsDlgItemShown(CVORTDlg::kProgress)};
}
}  // namespace

TEST_F(MainDialogDeviceTest, TheStatesFollowThePollAndDecideWhatTheUserMayDo) {
    // A K9TS simulator, so the upload below must replace the type-2 file side with the device's
    // type-1 set.
    CProfiledSim device("K9TS");
    CGate gate(device.sim);
    // Type 2 is the file side before the upload, against which the replacement is checked.
    StaticBuffer().PutParameterSet(DefaultSet(2));
    CVORTDlg dialog;
    RunModalSettled(dialog, [&] {
        ASSERT_TRUE(WaitForState(dialog, CVORTDlg::kStateOffline));
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kStatusText), "Currently offline");
        // Offline: only Language and the file commands work, and the status shows with no progress
        // bar.
        EXPECT_EQ(ControlsOf(dialog), (Controls{false, false, false, true, true, true, false}));

        ASSERT_TRUE(ConnectOnline(dialog));
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kConnect), "Disconnect");
        // Identifying the device is the searching state; its text stays behind, hidden.
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kStatusText), "Searching device...");
        // Online but locked: Upload and Compare are on, Download is not, and the status is hidden.
        EXPECT_EQ(ControlsOf(dialog), (Controls{true, false, true, false, true, false, false}));
        Click(dialog, CVORTDlg::kUnlock);
        // Unlock alone adds Download; the other flags stay as they were.
        EXPECT_EQ(ControlsOf(dialog), (Controls{true, true, true, false, true, false, false}));

        // Held at the device, the upload stays busy for as long as the test needs.
        gate.Close();
        Click(dialog, CVORTDlg::kUpload);
        // The state is already busy when Click returns, before the gate lets any reply through.
        EXPECT_EQ(dialog.GetState(), CVORTDlg::kStateBusy);
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kStatusText), "Uploading");
        // Busy turns every command off and shows both the status and the progress bar.
        EXPECT_EQ(ControlsOf(dialog), (Controls{false, false, false, false, false, true, true}));
        gate.Open();

        // The worker thread must end before the file side and model name are read.
        ASSERT_TRUE(PumpUntil([&] { return !dialog.HasWorkThread(); }));
        // The thermocouple device's set replaced the RTD file side.
        EXPECT_EQ(dialog.GetFileSideSet()->GetTypeId(), 1);
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kModelName), CDeviceType::GetModelName(1));
        // After the upload the dialog waits for the next poll, which brings it back online.
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kStatusText), "Please wait...");
        ASSERT_TRUE(WaitForState(dialog, CVORTDlg::kStateOnline));

        // Disconnect takes the device's commands away at once, not with the next timer tick.
        Click(dialog, CVORTDlg::kConnect);
        // The state is checked straight after the click with no pumping, so the change cannot come
        // from the timer.
        EXPECT_EQ(dialog.GetState(), CVORTDlg::kStateOffline);
        EXPECT_FALSE(dialog.IsDlgItemEnabled(CVORTDlg::kUpload));
        EXPECT_FALSE(dialog.IsDlgItemEnabled(CVORTDlg::kDownload));
        ASSERT_TRUE(WaitForState(dialog, CVORTDlg::kStateOffline));
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kStatusText), "Currently offline");
        // Offline also means the Modbus link is closed, not just the buttons.
        EXPECT_FALSE(dialog.GetModbus().IsConnected());
    });
}

TEST_F(MainDialogDeviceTest, ATransferLeavesTheFileSideReadableButReadOnlyAndGivesTheFocusBack) {
    CProfiledSim device("K9RS");
    CGate gate(device.sim);
    StaticBuffer().PutParameterSet(DefaultSet(2));
    // Shows the table group on the file page, so its table button can be checked during and after
    // the transfer.
    StaticBuffer().fileGroup = kGroupTable;
    CVORTDlg dialog;
    RunModalSettled(dialog, [&] {
        ASSERT_TRUE(ConnectOnline(dialog));
        CInputSettingPage& page = dialog.GetFilePage();
        CParameterListCtrl& list = page.GetList();
        // -1 means no editable row was found; the loop stops at the first row whose parameter is a
        // text or a choice.
        int editable = -1;
        for (int row = 0; row < list.GetList()->GetItemCount() && editable < 0; ++row) {
            const auto code = static_cast<int32_t>(list.GetList()->GetItemData(row));
            const int32_t kind = dialog.GetFileSideSet()->GetParamState(code);
            if (kind == kParText || kind == kParChoice) editable = row;
        }
        ASSERT_GE(editable, 0);
        QWidget* upload = dialog.GetDlgItem(CVORTDlg::kUpload);
        // Where the user goes during the transfer is where the focus stays; else it returns to Upload.
        const struct {
            const char* label;
            QWidget* movedTo;
            QWidget* focusAfter;
        } cases[] = {{"left alone", nullptr, upload}, {"moved to the list", list.GetList(), list.GetList()}};
        for (const auto& c : cases) {
            // The window must be active, or setFocus does not move the focus.
            dialog.GetWindow()->activateWindow();
            upload->setFocus();
            gate.Close();
            Click(dialog, CVORTDlg::kUpload);
            ASSERT_EQ(dialog.GetState(), CVORTDlg::kStateBusy) << c.label;
            // During the transfer the list and the file tab stay enabled so the set can be read,
            // but the table button is off and editing is refused.
            EXPECT_TRUE(list.GetList()->isEnabled()) << c.label;
            EXPECT_TRUE(dialog.IsDlgItemEnabled(CVORTDlg::kFileTab)) << c.label;
            EXPECT_FALSE(page.IsDlgItemEnabled(CInputSettingPage::kTableButton1)) << c.label;
            list.BeginEdit(editable);
            EXPECT_FALSE(list.GetEditor().IsEditing()) << c.label;
            if (c.movedTo) c.movedTo->setFocus();
            gate.Open();
            ASSERT_TRUE(PumpUntil([&] { return !dialog.HasWorkThread(); })) << c.label;
            ASSERT_TRUE(WaitForState(dialog, CVORTDlg::kStateOnline)) << c.label;
            // After the transfer, focus stays where the user moved it, or goes back to Upload when
            // it was left alone.
            EXPECT_EQ(dialog.GetWindow()->focusWidget(), c.focusAfter) << c.label;
            EXPECT_TRUE(page.IsDlgItemEnabled(CInputSettingPage::kTableButton1)) << c.label;
            list.BeginEdit(editable);
            // Online again, the same row can be edited; CancelEdit leaves no editor open for the
            // next case.
            EXPECT_TRUE(list.GetEditor().IsEditing()) << c.label;
            list.CancelEdit();
        }
    });
}

TEST_F(MainDialogDeviceTest, AFailedUploadIsReportedOnceAndKeepsTheFileSide) {
    CProfiledSim device("K9RS");
    StaticBuffer().PutParameterSet(DefaultSet(7));
    CVORTDlg dialog;
    CMessageBoxRecorder boxes;
    RunModalSettled(dialog, [&] {
        ASSERT_TRUE(ConnectOnline(dialog));
        const CParBase* before = dialog.GetFileSideSet();
        // Every request from the current count onward answers with an exception, until ClearFaults
        // below.
        device.sim.InjectFaultFrom(device.sim.GetRequestCount(), SimFault::Make(ESimFault::Exception));
        Click(dialog, CVORTDlg::kUpload);
        ASSERT_TRUE(PumpUntil([&] { return !dialog.HasWorkThread(); }));
        // The general text, then what failed.
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(boxes.texts[0].starts_with(kFailed + "\n\n")) << boxes.texts[0];
        EXPECT_NE(boxes.texts[0].find("reason=receive exception"), std::string::npos) << boxes.texts[0];
        // The same pointer shows the set object was kept, not reloaded or copied.
        EXPECT_EQ(dialog.GetFileSideSet(), before);
        EXPECT_EQ(dialog.GetFileSideSet()->GetTypeId(), 7);
        // The device stays silent: the status no longer says "Please wait..." but that it is searched for.
        EXPECT_TRUE(PumpUntil(
            [&] { return dialog.GetDlgItemText(CVORTDlg::kStatusText) == LoadString(kStrSearching); }));
        EXPECT_EQ(dialog.GetState(), CVORTDlg::kStateSearching);
        // The device answers again: the poll finds it.
        device.sim.ClearFaults();
        EXPECT_TRUE(WaitForState(dialog, CVORTDlg::kStateOnline));
        // Recovery opens no further box.
        EXPECT_EQ(boxes.texts.size(), 1u);
    });
}

TEST_F(MainDialogDeviceTest, DownloadAndCompareNeedACompatibleDevice) {
    // Each case gives the file-side type, the simulated device, the command clicked, and the
    // refusal text expected, or none when the command should run.
    struct Case {
        int fileType;
        const char* deviceCode;
        int button;
        std::optional<std::string> refusal;
    } cases[] = {
        {6, "K9U5", CVORTDlg::kDownload, std::nullopt},
        {2, "K9TS", CVORTDlg::kDownload, "The settings of a different device cannot be downloaded."},
        {6, "K9U5", CVORTDlg::kCompare, "The settings of a different device cannot be compared."},
    };
    for (const Case& c : cases) {
        // Names the case in failure output, such as "2 K9TS".
        const std::string label = std::to_string(c.fileType) + " " + c.deviceCode;
        // Each case gets its own simulator, dialog and box recorder, so no state carries over.
        CProfiledSim device(c.deviceCode);
        StaticBuffer().PutParameterSet(DefaultSet(c.fileType));
        CVORTDlg dialog;
        CMessageBoxRecorder boxes;
        RunModalSettled(dialog, [&] {
            ASSERT_TRUE(ConnectOnline(dialog)) << label;
            Click(dialog, CVORTDlg::kUnlock);
            Click(dialog, c.button);
            if (c.refusal) {
                EXPECT_EQ(boxes.texts, std::vector<std::string>{*c.refusal}) << label;
                // Refusals are shown as error boxes.
                EXPECT_EQ(boxes.types, std::vector<unsigned>{MB_ICONERROR}) << label;
                EXPECT_FALSE(dialog.HasWorkThread()) << label;
                EXPECT_EQ(dialog.GetState(), CVORTDlg::kStateOnline) << label;
                // Returning leaves the lambda, which ends a refused case here.
                return;
            }
            // An accepted download starts its worker thread at once and shows "Downloading".
            EXPECT_TRUE(dialog.HasWorkThread()) << label;
            EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kStatusText), "Downloading") << label;
            ASSERT_TRUE(PumpUntil([&] { return !dialog.HasWorkThread(); })) << label;
            EXPECT_TRUE(boxes.texts.empty()) << label;
            // Download leaves the file side as it was.
            EXPECT_EQ(dialog.GetFileSideSet()->GetTypeId(), c.fileType) << label;
            EXPECT_TRUE(WaitForState(dialog, CVORTDlg::kStateOnline)) << label;
        });
    }
}

TEST_F(MainDialogDeviceTest, ADownloadOfAValueTheUserCouldNotTypeSaysWhichAndSendsNothing) {
    CProfiledSim device("K9RS");
    std::unique_ptr<CParBase> file = DefaultSet(2);
    // Files load unchecked: an output low limit of 0 mA stands in the set as a file gave it.
    file->SetValueFromString(103, "0.0", false);
    std::string refusal;
    try {
        // CheckValues throws for the unchecked value; its text is the refusal the dialog must show
        // word for word.
        file->CheckValues();
    } catch (const std::exception& refused) {
        refusal = refused.what();
    }
    // An empty text would mean the value passed the check, and the rest of the test would prove
    // nothing.
    ASSERT_FALSE(refusal.empty());
    StaticBuffer().PutParameterSet(std::move(file));
    CVORTDlg dialog;
    CMessageBoxRecorder boxes;
    RunModalSettled(dialog, [&] {
        ASSERT_TRUE(ConnectOnline(dialog));
        Click(dialog, CVORTDlg::kUnlock);
        // The write count before the click is the base for showing that the download sent nothing.
        const std::size_t writesBefore = ModbusWrites(device.sim).size();
        Click(dialog, CVORTDlg::kDownload);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{refusal});
        EXPECT_FALSE(dialog.HasWorkThread());
        EXPECT_EQ(ModbusWrites(device.sim).size(), writesBefore);
        EXPECT_EQ(dialog.GetState(), CVORTDlg::kStateOnline);
    });
}

TEST_F(MainDialogDeviceTest, ClosingWhileTheDeviceIsSilentEndsAtOnce) {
    CProfiledSim device("K9RS");
    // The device never replies, so every poll waits until its timeout.
    device.sim.StopAnsweringAfter(0);
    StaticBuffer().PutParameterSet(DefaultSet(5));
    CVORTDlg dialog;
    // Stays -1 if the lambda fails before closing.
    long long closingMs = -1;
    const int result = RunModalSettled(dialog, [&] {
        Click(dialog, CVORTDlg::kConnect);
        // A poll waits for the silent device's reply.
        ASSERT_TRUE(PumpUntil([&] { return device.sim.GetRequestCount() > 0; }));
        const Stopwatch watch;
        dialog.GetWindow()->close();
        closingMs = watch.Ms();
    });
    EXPECT_EQ(result, 0);
    // Closing must not wait for the poll's timeout; 500 ms is the bound.
    EXPECT_LT(closingMs, 500);
    // Closing stores the file side's type, 5 here, in the profile.
    EXPECT_EQ(GetProfileInt("Settings", "DeviceId", -1), 5);
    // After closing the dialog holds no file-side set.
    EXPECT_EQ(dialog.GetFileSideSet(), nullptr);
}

TEST_F(MainDialogDeviceTest, ClosingDuringADownloadWaitsForItsEnd) {
    CProfiledSim device("K9RS");
    CGate gate(device.sim);
    StaticBuffer().PutParameterSet(DefaultSet(2));
    CVORTDlg dialog;
    // Starts true and is set from the window's visibility just after close, so a skipped lambda
    // cannot pass the check below.
    bool closedEarly = true;
    const int result = RunModalSettled(dialog, [&] {
        ASSERT_TRUE(ConnectOnline(dialog));
        Click(dialog, CVORTDlg::kUnlock);
        gate.Close();
        Click(dialog, CVORTDlg::kDownload);
        // With the gate closed the download cannot finish, so close is asked for while the worker
        // still runs.
        ASSERT_TRUE(dialog.HasWorkThread());
        dialog.GetWindow()->close();
        // The window is still visible: the close is held, not done.
        closedEarly = !dialog.GetWindow()->isVisible();
        EXPECT_TRUE(dialog.IsClosePending());
        // While the close is pending the status reads "Please wait..." and the progress bar is
        // hidden.
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kStatusText), "Please wait...");
        EXPECT_TRUE(dialog.IsDlgItemShown(CVORTDlg::kStatusText));
        EXPECT_FALSE(dialog.IsDlgItemShown(CVORTDlg::kProgress));
        // The request count with the device still held, to measure how far the download went after
        // the gate opens.
        const size_t held = device.sim.GetRequestCount();
        gate.Open();
        // Waits up to 60 s for the window to go, which happens only once the download has ended.
        ASSERT_TRUE(PumpUntil([&] { return !dialog.IsWindow() || !dialog.GetWindow()->isVisible(); }, 60s));
        // The download ran to its end before the window went.
        EXPECT_GT(device.sim.GetRequestCount(), held + 5);
    });
    EXPECT_FALSE(closedEarly);
    EXPECT_EQ(result, 0);
    // The stored device id is the file side's type 2.
    EXPECT_EQ(GetProfileInt("Settings", "DeviceId", -1), 2);
}

// A reset the device refuses is no success, and a sequence that fails once the device may be adjusting
// ends the adjustment mode, or says that it could not.
TEST_F(MainDialogDeviceTest, InitializeSendsItsSequenceOnlyWhenConfirmedAndClosesThePortItOpened) {
    // The line added to the last message when the adjustment mode could not be ended.
    const std::string notEnded = "\n" + LoadString(kStrAdjustmentNotEnded);
    struct Case {
        const char* label;
        int answer;
        bool connect;
        // The fault covers requests from..to, counted from the first request of the sequence;
        // kForever as `to` means no end.
        size_t from, to;  // the requests of the sequence that meet `fault`; none when `from` is kForever
        SimFault fault;
        // `lines` are the ASCII commands the device receives, in order; an empty `lastMessage`
        // means only the confirmation box may appear.
        std::vector<std::string> lines;
        std::string lastMessage;
        const char* mode;  // item 1 of group 1 afterwards; not looked at when null
    } cases[] = {
        {"no", IDNO, false, CSimDevice::kForever, 0, {}, {}, "", nullptr},
        {"yes",
         IDYES,
         false,
         CSimDevice::kForever,
         0,
         {},
         {"G01", "I01", "D1", "G99", "I03", "D99"},
         "Initilize completed! Please turn off and turn on the device, then you must adjust factory "
         "settings.",
         nullptr},
        {"silent",
         IDYES,
         false,
         0,
         CSimDevice::kForever,
         SimFault::Silence(),
         {"G01"},
         "Receive command response timeout.",
         nullptr},
        {"reset refused",
         IDYES,
         false,
         5,
         5,
         SimFault::Exception(0),
         {"G01", "I01", "D1", "G99", "I03", "D99", "G01", "I01", "D0"},
         "The device refused the command D99.",
         "0"},
        {"silent once adjusting",
         IDYES,
         false,
         3,
         CSimDevice::kForever,
         SimFault::Silence(),
         {"G01", "I01", "D1", "G99", "G01"},
         "Receive command response timeout." + notEnded,
         "1"},
        {"port held", IDYES, true, CSimDevice::kForever, 0, {}, {}, "can not be opened.", nullptr},
    };
    for (const Case& c : cases) {
        CProfiledSim device("K9RS");
        CVORTDlg dialog;
        // The recorder answers every box with the case's answer, IDYES or IDNO.
        CMessageBoxRecorder boxes(c.answer);
        RunModalSettled(dialog, [&] {
            if (c.connect) {
                ASSERT_TRUE(ConnectOnline(dialog)) << c.label;
            }
            // Fault positions and the lines read are taken relative to this count, so requests
            // before the click do not shift them.
            const size_t before = device.sim.GetRequestCount();
            if (c.from != CSimDevice::kForever) {
                // `to` stays kForever as it is; any other end is moved by the same offset as
                // `from`.
                device.sim.InjectFault(c.fault, before + c.from,
                                       c.to == CSimDevice::kForever ? c.to : before + c.to);
            }
            Click(dialog, CVORTDlg::kInitialize);
            EXPECT_EQ(AsciiLines(device.sim, before), c.lines) << c.label;
            ASSERT_FALSE(boxes.texts.empty()) << c.label;
            // The first box is always the confirmation question.
            EXPECT_EQ(boxes.texts.front().rfind("Initialize all device settings", 0), 0u) << c.label;
            if (!c.lastMessage.empty()) {
                EXPECT_NE(boxes.texts.back().find(c.lastMessage), std::string::npos) << c.label;
            } else {
                // Without a last message, declining must show nothing beyond the question.
                EXPECT_EQ(boxes.texts.size(), 1u) << c.label;
            }
            // The port opened for the sequence is closed again in every case, also when it failed.
            EXPECT_FALSE(dialog.GetComm().IsPortOpen()) << c.label;
            EXPECT_FALSE(dialog.GetComm().GetSerial().IsOpen()) << c.label;
        });
        // The mode is read after the dialog has ended, so it shows what the device kept.
        if (c.mode) {
            EXPECT_EQ(device.sim.GetItem(1, CCommInterface::kItemOperatingMode), c.mode) << c.label;
        }
    }
}

TEST_F(MainDialogDeviceTest, OpenFileTakesOnlyAFileOfAKnownModel) {
    const std::string folder = m_profile.Directory();
    // One file has an [INPUT] section but no MODEL line; the next has a MODEL line only.
    std::ofstream(folder + "/headless.cfg") << "[INPUT]\r\nTYPE=1\r\n";
    std::ofstream(folder + "/notes.cfg") << "MODEL=K9R\r\n";
    // A valid type-7 file that must load.
    DefaultSet(7)->SaveToFile(folder + "/res.cfg");
    std::string opened;
    // Stands in for the file dialog; it checks the request and returns whatever `opened` holds
    // when the dialog asks.
    CFileDialog::SetHook([&](const CFileDialog::Request& request) -> std::optional<std::string> {
        EXPECT_TRUE(request.open);
        EXPECT_EQ(request.defaultExtension, "cfg");
        return opened;
    });
    StaticBuffer().PutParameterSet(DefaultSet(2));
    CVORTDlg dialog;
    CMessageBoxRecorder boxes;
    RunModalSettled(dialog, [&] {
        const CParBase* before = dialog.GetFileSideSet();
        opened = folder + "/headless.cfg";
        Click(dialog, CVORTDlg::kOpenFile);
        // Each failure gives its own box first, then the general "Load parameter file failed."
        EXPECT_EQ(boxes.texts, (std::vector<std::string>{"This parameter file is not match this model.",
                                                         "Load parameter file failed."}));
        // A rejected file keeps the same set object.
        EXPECT_EQ(dialog.GetFileSideSet(), before);

        boxes.texts.clear();
        opened = folder + "/notes.cfg";
        Click(dialog, CVORTDlg::kOpenFile);
        EXPECT_EQ(boxes.texts, (std::vector<std::string>{LoadString(kStrNotParameterFile),
                                                         "Load parameter file failed."}));

        boxes.texts.clear();
        opened = folder + "/missing.cfg";
        Click(dialog, CVORTDlg::kOpenFile);
        EXPECT_EQ(boxes.texts, (std::vector<std::string>{LoadString(kStrParameterOpenFailed),
                                                         "Load parameter file failed."}));
        EXPECT_EQ(dialog.GetFileSideSet(), before);

        boxes.texts.clear();
        opened = folder + "/res.cfg";
        Click(dialog, CVORTDlg::kOpenFile);
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_EQ(dialog.GetFileSideSet()->GetTypeId(), 7);
        // Type 7's model name shown after a successful load.
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kModelName), "K9U(Res)");
    });
}

TEST_F(MainDialogDeviceTest, SelectOffersNineModelsAndReplacesTheFileSideOnlyForAnotherOne) {
    std::vector<CPopupMenu::Item> items;
    QPoint at;
    bool rightAlign = false;
    int choice = 0;
    // Stands in for the popup menu: it records the items, position and alignment, and returns
    // `choice` as the picked command.
    CPopupMenu::SetHook([&](const CPopupMenu& menu, QPoint point, bool right) {
        items = menu.Items();
        at = point;
        rightAlign = right;
        return choice;
    });
    StaticBuffer().PutParameterSet(DefaultSet(2));
    CVORTDlg dialog;
    RunModalSettled(dialog, [&] {
        const CParBase* before = dialog.GetFileSideSet();
        // Picks model 2, the model already on the file side.
        choice = CVORTDlg::kSelectCommand + 2;
        Click(dialog, CVORTDlg::kSelect);
        // Nine items, model ids 1 to 9, with command kSelectCommand plus the id; only the current
        // model is checked.
        ASSERT_EQ(items.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(items[i].text, CDeviceType::GetModelName(i + 1));
            EXPECT_EQ(items[i].command, CVORTDlg::kSelectCommand + i + 1);
            EXPECT_EQ(items[i].checked, i + 1 == 2);
        }
        const QWidget* button = dialog.GetDlgItem(CVORTDlg::kSelect);
        EXPECT_TRUE(rightAlign);
        // The menu opens right-aligned at the Select button's top right corner.
        EXPECT_EQ(at, button->mapToGlobal(QPoint(button->width(), 0)));
        // The same model keeps the set and its values.
        EXPECT_EQ(dialog.GetFileSideSet(), before);

        // Model 9 differs from the current one, so a fresh default set replaces the file side.
        choice = CVORTDlg::kSelectCommand + 9;
        Click(dialog, CVORTDlg::kSelect);
        EXPECT_EQ(dialog.GetFileSideSet()->GetTypeId(), 9);
        EXPECT_EQ(dialog.GetFileSideSet()->GetValueString(0), DefaultSet(9)->GetValueString(0));
        EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kModelName), CDeviceType::GetModelName(9));
    });
}

TEST_F(MainDialogDeviceTest, ConfirmedSettingsReopenThePortOnlyWhileConnected) {
    // Two devices; the first fixed port of the dialog's list leads to the second.
    CProfiledSim first("K9RS");
    // The second device has no profile of its own; it is reached only through the link below.
    CSimDevice second("K9TS");
    const std::string ports = m_profile.Directory() + "/dev";
    std::filesystem::create_directories(ports);
    // ports/ttyS0 points to the second device's terminal, so picking that entry moves the dialog
    // to it.
    std::filesystem::create_symlink(second.GetSlavePath(), ports + "/ttyS0");
    // The settings dialog lists ports from the test folder only, so ttyS0 is its first fixed port.
    CComSettingDialog::SetPortListSource([&] { return CComPortList(ports + "/no-sys", ports); });
    CVORTDlg dialog;
    RunModalSettled(dialog, [&] {
        ASSERT_TRUE(ConnectOnline(dialog));
        EXPECT_EQ(dialog.GetModbus().GetSerial().GetSettings().GetPortName(), first.sim.GetSlavePath());
        // Cancel changes nothing.
        {
            // Answers the modal window with this title by closing it; Answered counts how often
            // that happened.
            CModalAnswer cancel("Communication Setting", [](QWidget* modal) { modal->close(); });
            Click(dialog, CVORTDlg::kSettings);
            EXPECT_EQ(cancel.Answered(), 1);
        }
        EXPECT_EQ(dialog.GetModbus().GetSerial().GetSettings().GetPortName(), first.sim.GetSlavePath());

        const size_t secondBefore = second.GetRequestCount();
        {
            // The stored pseudo-terminal is not in the list: the user picks the first fixed port.
            CModalAnswer ok("Communication Setting", [](QWidget* modal) {
                // Index 0 is the ttyS0 link; the stored pseudo-terminal is not in the list.
                modal->findChild<QComboBox*>()->setCurrentIndex(0);
                for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
                    if (button->text() == "OK") button->click();
            });
            Click(dialog, CVORTDlg::kSettings);
            EXPECT_EQ(ok.Answered(), 1);
        }
        // OK stores the choice in the profile and reopens the Modbus link on it while connected.
        EXPECT_EQ(GetProfileString("ComSettings", "COMPortName", ""), ports + "/ttyS0");
        EXPECT_EQ(dialog.GetModbus().GetSerial().GetSettings().GetPortName(), ports + "/ttyS0");
        // The device left behind is no longer shown online.
        EXPECT_EQ(dialog.GetState(), CVORTDlg::kStateSearching);
        // The poll finds the device on the new port.
        EXPECT_TRUE(PumpUntil([&] { return second.GetRequestCount() > secondBefore + 2; }));
        EXPECT_TRUE(WaitForState(dialog, CVORTDlg::kStateOnline));

        Click(dialog, CVORTDlg::kConnect);
        ASSERT_TRUE(WaitForState(dialog, CVORTDlg::kStateOffline));
        // Puts the first device back in the profile, so the next OK can be told apart from the
        // stored choice.
        WriteProfileString("ComSettings", "COMPortName", first.sim.GetSlavePath());
        {
            CModalAnswer ok("Communication Setting", [](QWidget* modal) {
                for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
                    if (button->text() == "OK") button->click();
            });
            Click(dialog, CVORTDlg::kSettings);
        }
        // Disconnected: the choice is stored, nothing is opened.
        EXPECT_FALSE(dialog.GetModbus().GetSerial().IsOpen());
        EXPECT_EQ(dialog.GetState(), CVORTDlg::kStateOffline);
    });
}

TEST_F(MainDialogDeviceTest, OnlineTheMetersAndBothDeviceListsShowWhatThePollRead) {
    // rangeLow and rangeHigh are the parameter codes the test reads as the ends of the input range
    // on each model.
    struct Case {
        const char* code;
        int32_t rangeLow;
        int32_t rangeHigh;
    } cases[] = {{"K9U4", 3, 4}, {"K9RS", 1, 2}};
    for (const Case& c : cases) {
        CProfiledSim device(c.code);
        CVORTDlg dialog;
        RunModalSettled(dialog, [&] {
            ASSERT_TRUE(ConnectOnline(dialog)) << c.code;
            // The info page and the basic page show the same polled set object.
            const CParBase* m = dialog.GetInfoPage().GetList().GetParameterSet();
            ASSERT_NE(m, nullptr) << c.code;
            EXPECT_EQ(dialog.GetBasicPage().GetList().GetParameterSet(), m) << c.code;
            // The info list shows group 10 with more than four rows.
            EXPECT_EQ(dialog.GetInfoPage().GetList().GetGroup(), 10) << c.code;
            EXPECT_GT(dialog.GetInfoPage().GetList().GetList()->GetItemCount(), 4) << c.code;
            EXPECT_GT(dialog.GetBasicPage().GetList().GetList()->GetItemCount(), 4) << c.code;
            const CMeter* input = dialog.GetInputMeter().GetMeter();
            const double low = std::stod(m->GetValueText(c.rangeLow));
            const double high = std::stod(m->GetValueText(c.rangeHigh));
            // The meter takes the smaller end as its low, so a reversed range such as 100 to 0
            // gives Lo 0 and Hi 100.
            EXPECT_DOUBLE_EQ(input->GetLo(), std::min(low, high)) << c.code;
            EXPECT_DOUBLE_EQ(input->GetHi(), std::max(low, high)) << c.code;
            // The factory output is 4 to 20 mA.
            EXPECT_DOUBLE_EQ(dialog.GetOutputMeter().GetMeter()->GetLo(), 4.0) << c.code;
            EXPECT_DOUBLE_EQ(dialog.GetOutputMeter().GetMeter()->GetHi(), 20.0) << c.code;
            EXPECT_TRUE(dialog.GetInputMeter().GetWindow()->isVisibleTo(dialog.GetWindow())) << c.code;

            // Enter edits in the list that has the focus, and only there, once unlocked.
            CReportListCtrl* info = dialog.GetInfoPage().GetList().GetList();
            int tagRow = -1;
            // The tag row is found by its item data, not by a fixed row number.
            for (int row = 0; row < info->GetItemCount(); ++row) {
                if (info->GetItemData(row) == CParTypeV::kTag) tagRow = row;
            }
            ASSERT_GE(tagRow, 0) << c.code;
            info->SelectOnly(tagRow);
            dialog.GetWindow()->activateWindow();
            info->setFocus();
            // keyClick goes to the widget only once it really has the focus, so the test waits for
            // that.
            ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == info; })) << c.code;
            QTest::keyClick(info, Qt::Key_Return);
            // Before Unlock, Enter on the info list opens no editor.
            EXPECT_FALSE(dialog.GetInfoPage().GetList().GetEditor().IsEditing()) << c.code;
            Click(dialog, CVORTDlg::kUnlock);
            info->setFocus();
            ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == info; })) << c.code;
            QTest::keyClick(info, Qt::Key_Return);
            // After Unlock, Enter edits the selected tag row.
            EXPECT_EQ(dialog.GetInfoPage().GetList().GetEditedCode(), CParTypeV::kTag) << c.code;
            EXPECT_TRUE(dialog.GetInfoPage().GetList().GetEditor().IsEditing()) << c.code;
            dialog.GetInfoPage().GetList().CancelEdit();
            // Row 0 is selected in the file list and the focus is on the file tab when OK is
            // dispatched.
            dialog.GetFilePage().GetList().GetList()->SelectOnly(0);
            dialog.GetDlgItem(CVORTDlg::kFileTab)->setFocus();
            ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() != info; })) << c.code;
            dialog.DispatchOk();
            // Not on the file tab, whose id a list of the device pages shares.
            EXPECT_FALSE(dialog.GetInfoPage().GetList().GetEditor().IsEditing()) << c.code;
            EXPECT_FALSE(dialog.GetFilePage().GetList().GetEditor().IsEditing()) << c.code;
        });
    }
}

TEST_F(MainDialogDeviceTest, ADeviceThatRefusesToBeIdentifiedKeepsTheDialogSearching) {
    // Language 0 is English and 1 Japanese; each pairs with the searching text expected in it.
    const std::pair<int, const char*> languages[] = {{0, "Searching device..."},
                                                     {1, "デバイスを検索しています..."}};
    for (const auto& [language, status] : languages) {
        SetLanguage(language);
        CProfiledSim device("K9RS");
        // Every request answers with an exception, so the device is never identified.
        device.sim.InjectFaultFrom(0, SimFault::Make(ESimFault::Exception));
        StaticBuffer().PutParameterSet(DefaultSet(2));
        CVORTDlg dialog;
        RunModalSettled(dialog, [&] {
            Click(dialog, CVORTDlg::kConnect);
            ASSERT_TRUE(WaitForState(dialog, CVORTDlg::kStateSearching));
            EXPECT_EQ(dialog.GetDlgItemText(CVORTDlg::kStatusText), status);
            EXPECT_FALSE(dialog.IsDlgItemEnabled(CVORTDlg::kUpload));
            // The input meter is hidden while searching.
            EXPECT_FALSE(dialog.GetInputMeter().GetWindow()->isVisibleTo(dialog.GetWindow()));
            // The status blinks; the picture shows it.
            ASSERT_TRUE(PumpUntil([&] { return dialog.IsDlgItemShown(CVORTDlg::kStatusText); }));
            // The screenshot folder is set at build time by the macro and created if missing.
            std::filesystem::create_directories(BRIMLOW_SCREENSHOT_DIR);
            dialog.GetWindow()->grab().save(QString(BRIMLOW_SCREENSHOT_DIR "/main_searching_") +
                                            (language == 0 ? "en" : "jpn") + ".png");
        });
    }
}

TEST_F(MainDialogDeviceTest, TheDevicePagesFollowTheTabAndTheUnlockBoxAndEnterSetsTheLoopTestValue) {
    CProfiledSim device("K9TS");
    StaticBuffer().PutParameterSet(DefaultSet(1));
    CVORTDlg dialog;
    RunModalSettled(dialog, [&] {
        ASSERT_TRUE(ConnectOnline(dialog));
        QWidget* window = dialog.GetWindow();
        // The user picks "Loop Test".
        dialog.GetDlgItemAs<CTabCtrl>(CVORTDlg::kDeviceTab)->Bar()->setCurrentIndex(4);
        CAOTestPage& loop = dialog.GetLoopTestPage();
        EXPECT_TRUE(loop.GetWindow()->isVisibleTo(window));
        EXPECT_FALSE(dialog.GetInfoPage().GetWindow()->isVisibleTo(window));
        EXPECT_FALSE(dialog.GetAdjustPage().GetWindow()->isVisibleTo(window));
        // Locked: no calibration and no adjustment; the loop test needs only the device.
        EXPECT_FALSE(dialog.GetAdjustPage().GetWindow()->isEnabled());
        EXPECT_FALSE(dialog.GetCalibPage().GetWindow()->isEnabled());
        // While locked, adjustment and calibration are disabled but the loop test page stays
        // enabled.
        EXPECT_TRUE(loop.GetWindow()->isEnabled());
        Click(dialog, CVORTDlg::kUnlock);
        EXPECT_TRUE(dialog.GetAdjustPage().GetWindow()->isEnabled());
        EXPECT_TRUE(dialog.GetCalibPage().GetWindow()->isEnabled());

        // Fixed output starts the loop test; Set becomes usable only once a poll has read that
        // state.
        Click(loop, CAOTestPage::kFixedOut);
        // The next poll reads the loop-test state, which makes Set usable.
        ASSERT_TRUE(PumpUntil([&] { return loop.IsDlgItemEnabled(CAOTestPage::kSet); }));
        loop.SetDlgItemText(CAOTestPage::kValue, "12");
        window->activateWindow();
        // The window must be active before the value field can take the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget* value = loop.GetDlgItem(CAOTestPage::kValue);
        value->setFocus();
        ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == value; }));
        QTest::keyClick(value, Qt::Key_Return);
        // Enter in the value field sends 12; the test waits for the hold register to reach the
        // value expected for it.
        EXPECT_TRUE(PumpUntil([&] { return device.sim.GetRegister(CAOTestPage::kRegOutputHold) == 30000; }));
        Click(loop, CAOTestPage::kNormalOut);
        // Normal output clears the hold register before Click returns.
        EXPECT_EQ(device.sim.GetRegister(CAOTestPage::kRegOutputHold), 0);
    });
}

// The write of a fine adjustment disables the sliders for a moment; the keys then go on moving the
// slider the user moved, not into the file side's list.
TEST_F(MainDialogDeviceTest, TheKeysStayWithTheAdjustmentSliderThroughItsWrites) {
    CProfiledSim device("K9TS");
    CVORTDlg dialog;
    RunModalSettled(dialog, [&] {
        ASSERT_TRUE(ConnectOnline(dialog));
        Click(dialog, CVORTDlg::kUnlock);
        // Picks the adjustment page on the device tab.
        dialog.GetDlgItemAs<CTabCtrl>(CVORTDlg::kDeviceTab)->Bar()->setCurrentIndex(3);
        auto* slider = dialog.GetAdjustPage().GetDlgItemAs<QSlider>(CAdjustInputPage::kOutputSpan);
        dialog.GetWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.GetWindow()));
        // The sliders come on with the first poll after Unlock.
        ASSERT_TRUE(PumpUntil([&] { return slider->isEnabled(); }));
        slider->setFocus();
        // The test watches register 2067 and expects it to rise by one for each key press.
        const uint16_t span = device.sim.GetRegister(2067);
        for (uint16_t press = 1; press <= 3; ++press) {
            // Each write disables the sliders for a moment, so every press waits for the slider to
            // be enabled again.
            ASSERT_TRUE(PumpUntil([&] { return slider->isEnabled(); })) << press;
            EXPECT_EQ(QApplication::focusWidget(), slider) << press;
            // The key goes to whatever widget has the focus, so a focus lost during the write
            // shows up in the register check.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            // After press 3 the register reads span + 3.
            EXPECT_EQ(device.sim.GetRegister(2067), span + press) << press;
        }
    });
}

TEST_F(MainDialogDeviceTest, TheCalibrationDialogsOpenOnlineAndThePollGoesOnAfterThem) {
    CProfiledSim device("K9TS");
    CVORTDlg dialog;
    RunModalSettled(dialog, [&] {
        ASSERT_TRUE(ConnectOnline(dialog));
        // The window titles of the input and output calibration dialogs, by which the modal answer
        // finds them.
        const std::pair<int, const char*> buttons[] = {{CVORTDlg::kInputCalib, "入力調整"},
                                                       {CVORTDlg::kOutputCalib, "出力調整"}};
        for (const auto& [button, title] : buttons) {
            CModalAnswer close(title, [](QWidget* modal) { modal->close(); });
            Click(dialog, button);
            EXPECT_EQ(close.Answered(), 1) << title;
            const size_t requests = device.sim.GetRequestCount();
            // More than two new requests after the dialog closes show the poll has gone on.
            EXPECT_TRUE(PumpUntil([&] { return device.sim.GetRequestCount() > requests + 2; })) << title;
            EXPECT_EQ(dialog.GetState(), CVORTDlg::kStateOnline) << title;
        }
    });
}

TEST_F(MainDialogDeviceTest, ACompareWhoseDeviceChangedModelMeanwhileIsRefusedWhenItEnds) {
    CProfiledSim device("K9TS");
    StaticBuffer().PutParameterSet(DefaultSet(1));
    CVORTDlg dialog;
    CMessageBoxRecorder boxes;
    RunModalSettled(dialog, [&] {
        ASSERT_TRUE(ConnectOnline(dialog));
        // Live polls do not read the model code again: the dialog still takes the device for a K9TS.
        SetModelCode(device.sim, "K9RS");
        int shown = 0;
        // Counts how often the comparison result window opens; the expected count is none.
        CModalAnswer comparison("Compare Results", [&](QWidget* modal) {
            ++shown;
            modal->close();
        });
        Click(dialog, CVORTDlg::kCompare);
        ASSERT_TRUE(dialog.HasWorkThread());
        ASSERT_TRUE(PumpUntil([&] { return !dialog.HasWorkThread(); }));
        // The refusal comes when the compare thread ends, and no comparison is shown.
        EXPECT_EQ(boxes.texts,
                  std::vector<std::string>{"The settings of a different device cannot be compared."});
        EXPECT_EQ(shown, 0);
    });
}

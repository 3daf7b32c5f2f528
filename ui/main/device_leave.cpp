#include "ui/main/device_leave.h"

#include <exception>
#include <optional>
#include <string>

#include "link/modbus_interface.h"
#include "model/device/output_hold.h"
#include "platform/resource_module.h"
#include "platform/signal_notice.h"
#include "res/string_ids.h"
#include "ui/framework/message_box.h"
#include "ui/framework/wait_cursor.h"

namespace {
// The question of each user's way out, and of a download, by what holds the output: the loop test (or
// the device itself), or the download that failed.
constexpr unsigned kQuestions[][2] = {
    {kStrLoopTestHoldsOutput, kStrDownloadHoldsOutput},
    {kStrLoopTestHoldsOutputDisconnect, kStrDownloadHoldsOutputDisconnect},
    {kStrLoopTestHoldsOutputPort, kStrDownloadHoldsOutputPort},
    {kStrDownloadEndsHold, kStrFailedDownloadEndsHold},
};
constexpr int kDownloadQuestion = 3;
}  // namespace

CDeviceLeave::~CDeviceLeave() { RaiseSignalNotice(ESignalNotice::kTransferCut, false); }

void CDeviceLeave::PrepareSignalNotices() {
    SetSignalNoticeText(ESignalNotice::kOutputHeld, LoadString(kStrHoldNotReleased));
    SetSignalNoticeText(ESignalNotice::kTransferCut, LoadString(kStrDownloadCut));
}

void CDeviceLeave::Signalled() {
    m_signalled = true;
    SetMessageBoxesToStandardError(true);
}

void CDeviceLeave::DownloadRunning(bool running) {
    m_downloading = running;
    RaiseSignalNotice(ESignalNotice::kTransferCut, running);
}

CDeviceLeave::EStep CDeviceLeave::Leave(EWay way, bool shownHeld,
                                        const std::function<void()>& giveUpReading) {
    if (m_downloading) return EStep::kWaitForDownload;
    // A close click after a signal would ask on standard error, where nobody answers.
    if (m_signalled) way = EWay::kSignal;
    // Fixed now: the poll may identify another device behind the port while the user is asked.
    const std::optional<CDeviceIdentity> target = m_hold.ReleaseTarget(way != EWay::kSignal && shownHeld);
    if (!target || way == EWay::kSignal) {
        giveUpReading();
        if (target) Release(*target);
        return EStep::kLeave;
    }
    const int answer = AfxMessageBox(LoadString(Question(static_cast<int>(way))),
                                     MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return EStep::kStay;
    giveUpReading();
    if (answer == IDNO) {
        // Left held as the user chose: the hold is the user's now, never released without asking.
        m_hold.Forget();
        return EStep::kLeave;
    }
    return Release(*target) ? EStep::kLeave : EStep::kStay;
}

bool CDeviceLeave::MayDownload(bool shownHeld, const std::function<bool()>& unchanged) {
    if (!m_hold.IsHeld() && !shownHeld) return true;
    const std::optional<CDeviceIdentity> asked = m_hold.ReleaseTarget(true);
    if (AfxMessageBox(LoadString(Question(kDownloadQuestion)), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // The signal's watcher sends the messages to standard error as it comes, before its way out is taken.
    if (m_signalled || AreMessageBoxesToStandardError()) return false;
    if (unchanged() && m_hold.ReleaseTarget(true) == asked) return true;
    AfxMessageBox(LoadString(kStrNotDownloadedDeviceChanged), MB_ICONWARNING);
    return false;
}

unsigned CDeviceLeave::Question(int row) const { return kQuestions[row][m_hold.IsReleasePending() ? 1 : 0]; }

bool CDeviceLeave::Release(const CDeviceIdentity& target) {
    const CWaitCursor wait;
    try {
        if (m_hold.Release(m_modbus, target) == COutputHold::ERelease::kOtherDevice)
            AfxMessageBox(LoadString(kStrHeldDeviceGone), MB_ICONWARNING);
        return true;
    } catch (const std::exception& failure) {
        // The window stays (or the connection), so that the user can try again.
        AfxMessageBox(LoadString(kStrHoldNotReleased) + "\n" + failure.what(), MB_ICONERROR);
        return false;
    }
}

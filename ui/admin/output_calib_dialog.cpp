/*
 * Runs the output calibration over the ASCII protocol and holds a CLineLend on both interfaces
 * from OnInitDialog until OnDestroy. Choosing an output type writes it as a setting, then reads
 * each point's stored values back with "D<letter>R". Start enters the adjustment mode and enables
 * only that point's Set; from then on each timer tick drives the output through Drive with
 * "DX<value>". Set stores the typed measurement, shows the stored point and leaves the mode. Every
 * handler runs through RunReported, which turns a failure into reset controls, an ended adjustment
 * and a message box.
 */
#include "ui/admin/output_calib_dialog.h"

#include <QComboBox>

#include <exception>
#include <utility>

#include "link/comm_interface.h"
#include "platform/c_number.h"
#include "platform/resource_module.h"
#include "res/string_ids.h"
#include "ui/admin/calib_reply.h"
#include "ui/admin/chosen_list.h"
#include "ui/common/language.h"
#include "ui/framework/message_box.h"
#include "ui/framework/up_down_ctrl.h"

namespace {
constexpr int kOutputItem = 4;
// Setting number that receives the chosen output type while the adjustment mode is on.
constexpr int kOutputTypeItem = 11;
// Types listed after the prompt entry, so list index n stands for type n - 1.
constexpr unsigned kOutputTypeCount = 3;
}  // namespace

COutputCalibDialog::COutputCalibDialog(CCommInterface& ascii, CModbusInterface* modbus, int tickMs)
    : CDialog(138), m_ascii(ascii), m_modbus(modbus), m_tickMs(tickMs), m_mode(ascii, LoadJapaneseString) {
    MapSelChange(kOutputType, [this] { RunReported([this] { SelectOutputType(); }); });
    for (const Point& point : kPoints) {
        // Each handler keeps a reference to its own element of kPoints, which lets Start tell its
        // point from the others by address.
        MapClicked(point.start, [this, &point] { RunReported([this, &point] { Start(point); }); });
        MapClicked(point.set, [this, &point] { RunReported([this, &point] { Set(point); }); });
    }
}

std::string COutputCalibDialog::Send(const std::string& command) {
    std::string reply;
    m_ascii.SendCommand(command, reply, CCommInterface::kCommandTimeout);
    return reply;
}

bool COutputCalibDialog::OnInitDialog() {
    // The line is held before the timer starts, so no tick sends without it.
    m_lend.emplace(m_ascii, m_modbus);
    auto* list = GetDlgItemAs<QComboBox>(kOutputType);
    list->addItem(QString::fromStdString(LoadString(kStrSelectType)));
    for (unsigned i = 0; i < kOutputTypeCount; ++i) {
        list->addItem(QString::fromStdString(LoadString(kStrOutputTypeChoices + i)));
    }
    SetCurSel(kOutputType, 0);
    TakeWheelOnlyWhenOpen(list);
    for (const Point& point : kPoints) {
        if (auto* spin = GetDlgItemAs<CUpDownCtrl>(point.spin)) spin->SetRange(kDaLow, kDaHigh);
    }
    // From here Drive runs every m_tickMs milliseconds, but it sends only while a Set button is
    // enabled.
    SetTimer(kTimerId, m_tickMs);
    return true;
}

// Disabling every Set button also stops Drive from sending.
void COutputCalibDialog::ResetControls() {
    for (const Point& point : kPoints) {
        EnableDlgItem(point.start, false);
        EnableDlgItem(point.set, false);
    }
    SetCurSel(kOutputType, 0);
}

void COutputCalibDialog::RunReported(const std::function<void()>& sequence) {
    // While a box from Report is open, ticks and clicks are dropped, so the output is not driven
    // behind the box and boxes do not stack.
    if (m_reporting) return;
    try {
        sequence();
    } catch (const std::exception& failure) {
        // Controls are reset first, so Drive no longer sends once the failure is handled.
        // ShowDeviceState runs before Report, so the state text is current while the box is open.
        ResetControls();
        const std::string text = m_mode.EndAfterFailure(LoadString(kStrCommunicationError) + "\n" +
                                                        m_mode.Told(failure));
        ShowDeviceState();
        Report(text, MB_ICONERROR);
        return;
    }
    ShowDeviceState();
}

void COutputCalibDialog::Report(const std::string& text, unsigned type) {
    // The outer flag is restored, so a nested Report leaves m_reporting set for the outer one.
    const bool outer = std::exchange(m_reporting, true);
    AfxMessageBox(text, type);
    m_reporting = outer;
}

void COutputCalibDialog::ShowDeviceState() {
    bool adjusting = false;
    // An enabled Set means a Start is in progress; the unknown-state text shows only when the mode
    // may be on outside such a point.
    for (const Point& point : kPoints) adjusting = adjusting || IsDlgItemEnabled(point.set);
    SetDlgItemText(kDeviceState,
                   m_mode.MayBeOn() && !adjusting ? LoadJapaneseString(kStrAdjustmentStateUnknown) : "");
}

void COutputCalibDialog::SelectOutputItem() {
    m_ascii.SelectGroup(CCommInterface::kGroupFactory);
    m_ascii.SelectItem(kOutputItem);
}

void COutputCalibDialog::ShowPoint(const std::string& reply, const Point& point) {
    const std::optional<CalibPoint> parsed = ParsePointReply(reply);
    if (!parsed) return;
    SetDlgItemText(point.value, FormatC("%d", parsed->count));
    SetDlgItemText(point.measured, FormatC("%.4lf", parsed->value));
}

void COutputCalibDialog::SelectOutputType() {
    const int sel = GetCurSel(kOutputType);
    // Entry 0 is the prompt and writes nothing; entry 2, for example, writes "1" to item 11, then
    // each point is read back with "D<letter>R".
    if (sel >= 1) {
        m_mode.Enter();
        m_mode.WriteSetting(kOutputTypeItem, FormatC("%d", sel - 1));
        m_mode.Leave(false);
        SelectOutputItem();
        for (const Point& point : kPoints) ShowPoint(Send(std::string("D") + point.letter + "R\r"), point);
    }
    for (const Point& point : kPoints) {
        EnableDlgItem(point.start, sel >= 1);
        EnableDlgItem(point.set, false);
    }
}

void COutputCalibDialog::Start(const Point& point) {
    m_mode.Enter();
    SelectOutputItem();
    // Only this point's Set stays enabled, so Drive sends this point's value.
    for (const Point& each : kPoints) EnableDlgItem(each.set, &each == &point);
}

void COutputCalibDialog::Set(const Point& point) {
    const std::string text = GetDlgItemText(point.measured);
    // A line break typed or pasted into the value would send commands of its own.
    if (!IsSendableText(text)) return;
    SelectOutputItem();
    // The point is shown only once the device has stored it.
    const std::string command = std::string("D") + point.letter + text + "\r";
    ShowPoint(m_ascii.SendAccepted(command, CCommInterface::kCommandTimeout), point);
    m_mode.Leave();
    EnableDlgItem(point.set, false);
}

void COutputCalibDialog::Drive() {
    for (const Point& point : kPoints) {
        // Only the first point with an enabled Set is driven; a value that cannot be sent skips
        // the tick instead of trying another point.
        if (!IsDlgItemEnabled(point.set)) continue;
        const std::string value = GetDlgItemText(point.value);
        if (IsSendableText(value)) Send("DX" + value + "\r");
        return;
    }
}

void COutputCalibDialog::OnTimer(int id) {
    if (id == kTimerId) RunReported([this] { Drive(); });
}

void COutputCalibDialog::OnCancel() {
    // Ends any adjustment. The dialog closes whatever the device answers, but not in silence when the
    // device may be left adjusting: at a signal's close the box goes to standard error. The output is
    // no longer driven once the adjustment is being left.
    ResetControls();
    if (const std::optional<std::string> failure = m_mode.LeaveFailure()) {
        Report(CAdjustmentMode::NotEnded(*failure, LoadJapaneseString), MB_ICONWARNING);
    }
    EndDialog(IDCANCEL);
}

void COutputCalibDialog::OnDestroy() { m_lend.reset(); }

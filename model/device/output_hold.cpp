/*
 * Tracks the output hold the program set itself. Hold records the device identified last.
 * Identified either forgets a hold on another device or, when a failed download's release is
 * pending, reads the hold register and writes 0. Release writes 0 only after the device's identity
 * matches. State lives under m_mutex, while the register is read and written outside it.
 */
#include "model/device/output_hold.h"

#include "link/modbus_interface.h"
#include "platform/signal_notice.h"

namespace {
void WriteZero(CModbusInterface& modbus) {
    const uint16_t released = 0;
    modbus.WriteMultipleRegisters(COutputHold::kRegOutputHold, 1, &released);
}
}  // namespace

COutputHold::~COutputHold() { RaiseSignalNotice(ESignalNotice::kOutputHeld, false); }

void COutputHold::Identified(CModbusInterface& modbus, const CDeviceIdentity& device) {
    {
        std::lock_guard guard(m_mutex);
        m_current = device;
        // Without a hold, identification only records the current device.
        if (!m_held) return;
        if (*m_held != device) {
            // The cable went to the next conditioner: the one held is out of reach now.
            Forget(guard);
            m_notice = ENotice::kOtherDevice;
            return;
        }
        if (!m_releasePending) return;
    }
    // The line is written outside the record's lock, so that asking never waits on the device.
    uint16_t hold = 0;
    modbus.ReadHoldingRegister(kRegOutputHold, 1, &hold);
    // 0 is written only when the device still holds its output.
    if (hold != 0) WriteZero(modbus);
    std::lock_guard guard(m_mutex);
    // The lock was dropped during the line traffic, so Forget or Release may have changed the hold
    // meanwhile. The record is updated only when it is unchanged.
    if (m_held != device || !m_releasePending) return;
    Forget(guard);
    // A notice is raised only when something was actually written.
    if (hold != 0) m_notice = ENotice::kReleased;
}

bool COutputHold::IsReleasePending() const {
    std::lock_guard guard(m_mutex);
    return m_held && m_releasePending;
}

void COutputHold::Hold() {
    std::lock_guard guard(m_mutex);
    // With no device identified yet there is nothing to attach a hold to.
    if (!m_current) return;
    m_held = m_current;
    m_releasePending = false;
    // A second signal that ends the process before the hold is released says so.
    RaiseSignalNotice(ESignalNotice::kOutputHeld, true);
}

void COutputHold::ReleaseWhenIdentified() {
    std::lock_guard guard(m_mutex);
    if (m_held) m_releasePending = true;
}

void COutputHold::Released() {
    std::lock_guard guard(m_mutex);
    // A write acknowledged by another device leaves the hold on its own device standing.
    if (m_held == m_current) Forget(guard);
}

void COutputHold::Forget() {
    std::lock_guard guard(m_mutex);
    Forget(guard);
}

void COutputHold::Forget(const std::lock_guard<std::mutex>&) {
    m_held.reset();
    m_releasePending = false;
    RaiseSignalNotice(ESignalNotice::kOutputHeld, false);
}

bool COutputHold::IsHeld() const {
    std::lock_guard guard(m_mutex);
    return m_held.has_value();
}

std::optional<CDeviceIdentity> COutputHold::ReleaseTarget(bool orShown) const {
    std::lock_guard guard(m_mutex);
    // A held device takes precedence. Otherwise the current device is returned when orShown is
    // set, and none when it is not.
    return m_held || !orShown ? m_held : m_current;
}

COutputHold::ERelease COutputHold::Release(CModbusInterface& modbus, const CDeviceIdentity& target) {
    const auto line = modbus.LockCuttingIn();
    const bool same = ReadDeviceIdentity(modbus) == target;
    if (same) WriteZero(modbus);
    std::lock_guard guard(m_mutex);
    // The hold is forgotten whether or not the target answered.
    if (m_held == target) Forget(guard);
    return same ? ERelease::kReleased : ERelease::kOtherDevice;
}

COutputHold::ENotice COutputHold::TakeNotice() {
    std::lock_guard guard(m_mutex);
    // Read and cleared in one step, so each notice reaches the user once.
    const ENotice notice = m_notice;
    m_notice = ENotice::kNone;
    return notice;
}

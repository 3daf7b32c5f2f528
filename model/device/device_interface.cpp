/*
 * Drives the device side of the Modbus exchange. Poll either identifies the connected device or,
 * once it is identified, reads its live values and carries out teach requests: identification
 * reads the model code, picks the registered set, uploads the identity parts and reads back the
 * fine adjustment. The Modbus recursive mutex is held only around line traffic and is released
 * while the registry resolves the model code. The record mutex guards the adjust and calibration
 * records that other threads copy. Any exception in a poll resets identification, marks the port
 * for reopening, pauses and rethrows.
 */
#include "model/device/device_interface.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "link/modbus_interface.h"
#include "model/hooks/notifier.h"
#include "model/potentiometer/par_type_pm.h"
#include "platform/c_number.h"
#include "platform/exception.h"
#include "platform/resource_module.h"
#include "platform/timing.h"
#include "res/string_ids.h"

namespace {
constexpr unsigned kMessageBoxExclamation = 0x30;
constexpr double kSpanScale = CParTypeV::kFineSpanScale;
constexpr double kOutputZeroScale = CParTypeV::kOutputFineZeroScale;

// Reads the register as two's complement: 0xFFFF gives -1.0 and 0x7FFF gives 32767.0.
double Signed(uint16_t reg) { return static_cast<int16_t>(reg); }

// The low 16 bits of a value snapped and truncated toward zero, as the register holds it.
uint16_t ToRegister(double value) {
    return static_cast<uint16_t>(static_cast<uint32_t>(SnapTrunc(value)) & 0xFFFFu);
}

// Mirrors a set's transfer counters into the device interface's own while the transfer runs.
class CProgressAttachment {
public:
    // The sink is attached before the counters are reset, so the shared progress starts from zero
    // for this transfer.
    CProgressAttachment(CParBase& set, CTransferProgress& sink) : m_set(set) {
        m_set.SetProgressSink(&sink);
        m_set.ResetProgress();
    }
    // Runs on every exit, including a transfer that throws, so the set never keeps pointing at the
    // sink afterwards.
    ~CProgressAttachment() { m_set.SetProgressSink(nullptr); }
    CProgressAttachment(const CProgressAttachment&) = delete;
    CProgressAttachment& operator=(const CProgressAttachment&) = delete;

private:
    CParBase& m_set;
};
}  // namespace

// The registry's current set is cloned, so m_par owns a copy that ReplaceSet may swap out.
CDeviceInterface::CDeviceInterface() {
    const CParBase& registered = *m_registry.GetParBase();
    m_par = registered.Clone();
    // Non-blocking, so InterruptPauses never waits on the counter. A failure throws, so no object
    // exists without a wake descriptor.
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

CDeviceInterface::~CDeviceInterface() { ::close(m_wakeFd); }

// Adds 1 to the eventfd counter, which makes it readable and ends a Pause that waits on it. A
// failed write is ignored.
void CDeviceInterface::InterruptPauses() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

void CDeviceInterface::Pause(unsigned milliseconds) const { CTiming::Sleep(milliseconds, m_wakeFd); }

// Unlike Poll, which treats a missing interface as not connected, Upload and Download cannot go on
// without one and throw.
CModbusInterface& CDeviceInterface::RequireModbus() const {
    CModbusInterface* modbus = m_modbus.load();
    if (modbus == nullptr)
        throw std::logic_error("device interface used before its Modbus interface was set");
    return *modbus;
}

CDeviceInterface::CSetAccess CDeviceInterface::AccessSet() {
    std::unique_lock<std::recursive_mutex> lock;
    // Without a Modbus interface the lock stays empty. When there is one, the lock moves into
    // CSetAccess and lasts as long as that object.
    if (CModbusInterface* modbus = m_modbus.load()) lock = std::unique_lock(modbus->GetMutex());
    return CSetAccess(std::move(lock), m_par.get());
}

CAdjustInfo CDeviceInterface::GetAdjustInfo() const {
    // Copied under the record mutex, so the caller gets fields from one consistent moment.
    std::lock_guard guard(m_recordMutex);
    return m_adjust;
}

CCalibInfo CDeviceInterface::GetCalibInfo() const {
    std::lock_guard guard(m_recordMutex);
    return m_calib;
}

void CDeviceInterface::ReplaceSet(const CParBase& source) { m_par = source.Clone(); }

void CDeviceInterface::TellTeachNotTaken(bool zero, bool full) {
    // Each flag gives its own notice: with both true the user sees two messages.
    if (zero) NotifyUser(LoadString(kStrTeachZeroNotTaken), kMessageBoxExclamation);
    if (full) NotifyUser(LoadString(kStrTeachFullNotTaken), kMessageBoxExclamation);
}

bool CDeviceInterface::IsDeviceLost() const {
    const CModbusInterface* modbus = m_modbus.load();
    // Example: not identified, not let go and still connected means lost. After RequestIdentify
    // sets m_letGo, the same state is not lost.
    return !m_identified.load() && !m_letGo.load() && modbus != nullptr && modbus->IsConnected();
}

void CDeviceInterface::EndTeachRequests() {
    // The loss is judged before the requests are cleared, and both requests are taken with
    // Exchange, so each one is told of at most once.
    const bool lost = IsDeviceLost();
    const bool zero = m_calib.zeroRequest.Exchange(false);
    const bool full = m_calib.fullRequest.Exchange(false);
    if (lost) TellTeachNotTaken(zero, full);
}

void CDeviceInterface::SetIdentified(bool identified) {
    // Identifying clears m_letGo, so a later loss counts as lost again. Losing the identification
    // ends any waiting teach requests.
    m_par->SetOnline(identified);
    m_identified.store(identified);
    if (identified) {
        m_letGo.store(false);
    } else {
        EndTeachRequests();
    }
}

void CDeviceInterface::Poll(int32_t tab) {
    // Cleared first, so IsValid is false during a poll and after one that fails or returns early.
    m_valid.store(false);
    // The reidentify request is consumed here, so it forces exactly one new identification.
    if (m_reidentify.exchange(false)) m_identified.store(false);
    CModbusInterface* modbus = m_modbus.load();
    if (modbus == nullptr || !modbus->IsConnected()) {
        {
            // The set's flag as well, so that no user of the set takes it for an identified device.
            std::unique_lock<std::recursive_mutex> lock;
            if (modbus != nullptr) lock = std::unique_lock(modbus->GetMutex());
            SetIdentified(false);
        }
        Pause(kPauseNotConnected);
        return;
    }
    // Deferred: Identify and PollLive lock and unlock for themselves, leaving the line free while
    // the registry is consulted.
    std::unique_lock lock(modbus->GetMutex(), std::defer_lock);
    try {
        if (m_identified.load()) {
            PollLive(*modbus, lock, tab);
        } else {
            Identify(*modbus, lock);
        }
    } catch (const std::exception&) {
        // The failure may come with the lock held or not. Locking a unique_lock that already owns
        // its mutex would throw, so the lock is taken only when needed.
        if (!lock.owns_lock()) lock.lock();
        // The next Identify reopens the port before it talks to the line.
        m_reopenPort.store(true);
        ResetAfterFailure();
        // Unlocked before the pause, so other users of the line are not held up by it.
        lock.unlock();
        Pause(kPauseAfterFailure);
        throw;
    }
}

void CDeviceInterface::ResetAfterFailure() {
    SetIdentified(false);
    m_valid.store(false);
    std::lock_guard guard(m_recordMutex);
    // The calibration page then shows no status and no availability from a device that failed.
    m_calib.status = 0;
    m_calib.available = false;
}

void CDeviceInterface::Identify(CModbusInterface& modbus, std::unique_lock<std::recursive_mutex>& lock) {
    // A request made for the device identified before must not reach the one that answers now.
    EndTeachRequests();
    lock.lock();
    // A line that hung up stays dead until opened again, and a replugged adapter may sit behind the
    // same path as a new device node.
    if (m_reopenPort.load()) {
        // m_reopenPort is cleared only after Reopen returns. If Reopen throws, the next
        // identification tries again.
        modbus.Reopen();
        m_reopenPort.store(false);
    }
    const std::string code = ReadModelCode(modbus);
    // The registry lookup runs without the Modbus lock, which is taken again before the set is
    // touched.
    lock.unlock();

    const CParBase* registered = m_registry.SetModel(code);
    lock.lock();
    // An unknown model code leaves the device unidentified, so the next poll tries to identify it
    // again.
    if (registered == nullptr) {
        SetIdentified(false);
        std::lock_guard guard(m_recordMutex);
        m_calib.status = 0;
        m_calib.available = false;
        lock.unlock();
        return;
    }
    COutputHold* hold = m_outputHold.load();
    // An output a failed download left held is released before anything else is read, and only when
    // the device that answers is the one it was held on.
    if (hold != nullptr && hold->IsReleasePending())
        hold->Identified(modbus, MakeDeviceIdentity(modbus, code, ReadSerial(modbus)));
    // A set of the same type is kept and is refilled by the uploads below. Only a change of type
    // replaces it.
    if (registered->GetTypeId() != m_par->GetTypeId()) ReplaceSet(*registered);
    for (int32_t part : {kPartFineAdjust, kPartBasic, kPartIdentity, kPartStatus})
        m_par->UploadModbus(modbus, part);
    if (hold != nullptr)
        hold->Identified(modbus, MakeDeviceIdentity(modbus, code, m_par->GetValueString(CParTypeV::kSerial)));

    const int32_t typeId = m_par->GetTypeId();
    const int32_t channelCount = IsTwoChannelType(typeId) ? 2 : 1;
    {
        std::lock_guard guard(m_recordMutex);
        m_calib.available = typeId == kTypePotentiometer;
        m_adjust.inputAdjustUnavailable = typeId == kTypePotentiometer;
        m_adjust.channelCount = channelCount;
    }
    // While the adjustment page has a write on its way, the device's old values are not read back
    // over the ones it is about to write.
    if (!m_adjust.writePending) ReadBackAdjust(modbus, channelCount);
    SetIdentified(true);
    lock.unlock();
}

void CDeviceInterface::PollLive(CModbusInterface& modbus, std::unique_lock<std::recursive_mutex>& lock,
                                int32_t tab) {
    lock.lock();
    m_par->UploadModbus(modbus, kPartLive);
    // The status part is read only for the loop-test page or when every page is shown.
    if (tab == kTabLoopTest || tab == kTabAll) m_par->UploadModbus(modbus, kPartStatus);
    {
        std::lock_guard guard(m_recordMutex);
        m_calib.status = static_cast<int32_t>(m_par->GetStatus());
    }
    if (m_par->GetTypeId() == kTypePotentiometer) {
        // The present position is read once and serves both teach points. The stored 0 % and 100 %
        // values are read after Teach, so they show what was written.
        const std::string present = m_par->GetValueString(CParTypePM::kPresentPosition);
        Teach(modbus, m_calib.zeroRequest, CParTypeV::kInput0, present);
        Teach(modbus, m_calib.fullRequest, CParTypeV::kInput100, present);
        std::lock_guard guard(m_recordMutex);
        m_calib.presentValue = present;
        m_calib.zeroValue = m_par->GetValueString(CParTypeV::kInput0);
        m_calib.fullValue = m_par->GetValueString(CParTypeV::kInput100);
    }
    m_valid.store(true);
    lock.unlock();
}

// A refused value is shown to the user and the poll goes on: the unchanged value is written and the
// request cleared all the same.
void CDeviceInterface::Teach(CModbusInterface& modbus, CCopyableAtomic<bool>& request, int32_t code,
                             const std::string& value) {
    // The request is cleared only after the write. If the write throws, the failed poll ends the
    // request through SetIdentified(false).
    if (!request.Load()) return;
    try {
        m_par->SetValueFromString(code, value, true);
    } catch (const CException& refused) {
        NotifyUser(refused.GetMessage(), kMessageBoxExclamation);
    }
    m_par->WriteParamModbus(modbus, code);
    request.Store(false);
}

void CDeviceInterface::ReadBackAdjust(CModbusInterface& modbus, int32_t channelCount) {
    std::array<uint16_t, 4> regs{};
    // Four registers from kRegAdjust: input zero, input span, output zero, output span. A second
    // channel's zero and span come from kRegAdjust2.
    modbus.ReadHoldingRegister(kRegAdjust, 4, regs.data());
    std::array<uint16_t, 2> regs2{};
    if (channelCount == 2) modbus.ReadHoldingRegister(kRegAdjust2, 2, regs2.data());

    const double scale = m_par->GetInputAdjustScale();
    double low = 0.0;
    double high = 0.0;
    m_par->GetInputAdjustLimits(low, high);
    std::string unit = m_par->GetSensorUnit();

    // The set's scale, limits and unit are read before the record lock, so that lock covers only
    // the assignments.
    std::lock_guard guard(m_recordMutex);
    m_adjust.inputZeroLow = low;
    m_adjust.inputZeroHigh = high;
    // Example: with an input scale of 10, register 0xFFF6 (-10) is stored as -1.0.
    m_adjust.inputZero[0] = Signed(regs[0]) / scale;
    m_adjust.inputSpan[0] = Signed(regs[1]) / kSpanScale;
    m_adjust.inputUnit = std::move(unit);
    m_adjust.outputZero = Signed(regs[2]) / kOutputZeroScale;
    m_adjust.outputSpan = Signed(regs[3]) / kSpanScale;
    m_adjust.outputUnit = "%";
    if (channelCount == 2) {
        m_adjust.inputZero[1] = Signed(regs2[0]) / scale;
        m_adjust.inputSpan[1] = Signed(regs2[1]) / kSpanScale;
    }
}

void CDeviceInterface::WriteAdjust(CAdjustInfo info) {
    CModbusInterface* modbus = m_modbus.load();
    if (modbus == nullptr || !modbus->IsConnected()) {
        // Nothing is on its way, so the next identification must read the device's values back (the
        // connection that comes may be to another device).
        m_adjust.writePending = false;
        return;
    }
    // The user waits on this write: a poll stuck on a silent device does not hold it up.
    const auto lock = modbus->LockCuttingIn();
    const double scale = m_par->GetInputAdjustScale();
    // Each value is multiplied by the factor ReadBackAdjust divides by. At an input scale of 10, a
    // zero of 1.5 becomes register value 15.
    const std::array<uint16_t, 4> regs = {
        ToRegister(info.inputZero[0] * scale), ToRegister(info.inputSpan[0] * kSpanScale),
        ToRegister(info.outputZero * kOutputZeroScale), ToRegister(info.outputSpan * kSpanScale)};
    modbus->WriteMultipleRegisters(kRegAdjust, 4, regs.data());
    if (info.channelCount == 2) {
        const std::array<uint16_t, 2> regs2 = {ToRegister(info.inputZero[1] * scale),
                                               ToRegister(info.inputSpan[1] * kSpanScale)};
        modbus->WriteMultipleRegisters(kRegAdjust2, 2, regs2.data());
    }
    // Cleared only after every write has succeeded. The read-back then leaves the record holding
    // what the device actually stored.
    m_adjust.writePending = false;
    ReadBackAdjust(*modbus, info.channelCount);
}

void CDeviceInterface::Upload() {
    CModbusInterface& modbus = RequireModbus();
    std::unique_lock lock(modbus.GetMutex());
    const std::string code = ReadModelCode(modbus);
    const CParBase* registered = m_registry.SetModel(code);
    // With an unknown model code the current set is kept, and every part is uploaded into it.
    if (registered != nullptr && registered->GetTypeId() != m_par->GetTypeId()) ReplaceSet(*registered);
    CProgressAttachment progress(*m_par, m_progress);
    m_par->UploadModbus(modbus, kPartAll);
}

void CDeviceInterface::Download(const CParBase& source) {
    CModbusInterface& modbus = RequireModbus();
    // Checked before the lock is taken and before the current set is replaced, so a bad source
    // leaves both the line and the set untouched.
    source.CheckValues();
    std::unique_lock lock(modbus.GetMutex());
    // Always replaced, even by a set of the same type, so every value sent comes from the source.
    ReplaceSet(source);
    CProgressAttachment progress(*m_par, m_progress);
    m_par->DownloadModbus(modbus, kPartAll);
}

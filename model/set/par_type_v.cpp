/*
 * Implements the common parameter set the model classes build on: input and output types with
 * their 0 % and 100 % ends, damping, fine adjustment, a linearizer of up to kMaxPoints X/Y points,
 * device identity and a register image. Values travel as int32 codes through GetValue and
 * SetValue, which tests a value only when asked and throws before storing it if a test fails. The
 * range tests report their limits through FormatValue, so messages show display values. Input type
 * ranges live in five maps keyed by type that subclasses clear and refill, while output type
 * ranges come from one shared static table. Choosing a type offline resets its ends to the type's
 * defaults, and online the device's ends stay.
 */
#include "model/set/par_type_v.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "link/private_exception.h"
#include "model/hooks/table_dialog_service.h"
#include "platform/c_number.h"
#include "platform/message_format.h"
#include "res/string_ids.h"

namespace {

// The linearizer group has three table rows (header, linearization choice, point count), matching
// kLinearizerTableRows.
constexpr ParDef kDefTable[] = {
    {kGroupBasic, CParTypeV::kHeaderInput, 1019, kParHeader},
    {kGroupBasic, CParTypeV::kInputType, 1000, kParChoice},
    {kGroupBasic, CParTypeV::kInput0, 1200, kParText},
    {kGroupBasic, CParTypeV::kInput100, 1201, kParText},
    {kGroupBasic, CParTypeV::kDamping, 1100, kParText},
    {kGroupBasic, CParTypeV::kHeaderOutput, 1020, kParHeader},
    {kGroupBasic, CParTypeV::kOutputType, 1500, kParChoice},
    {kGroupBasic, CParTypeV::kOutput0, 1400, kParText},
    {kGroupBasic, CParTypeV::kOutput100, 1401, kParText},
    {kGroupFineAdjust, CParTypeV::kHeaderFineAdjust, 1021, kParHeader},
    {kGroupFineAdjust, CParTypeV::kInputFineZero, 1101, kParText},
    {kGroupFineAdjust, CParTypeV::kInputFineSpan, 1102, kParText},
    {kGroupFineAdjust, CParTypeV::kOutputFineZero, 1501, kParText},
    {kGroupFineAdjust, CParTypeV::kOutputFineSpan, 1502, kParText},
    {kGroupTable, CParTypeV::kHeaderLinearizer, 1022, kParHeader},
    {kGroupTable, CParTypeV::kLinearization, 1300, kParChoice},
    {kGroupTable, CParTypeV::kPointCount, 1301, kParText},
    {kGroupDeviceInfo, CParTypeV::kInputLive, 10004, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kOutputLive, 10006, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kStatusText, 10010, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kTag, 10000, kParText},
    {kGroupDeviceInfo, CParTypeV::kDate, 10014, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kModel, 10001, kParText},
    {kGroupDeviceInfo, CParTypeV::kSerial, 10002, kParText},
    {kGroupDeviceInfo, CParTypeV::kHardware, 10015, kParText},
    {kGroupDeviceInfo, CParTypeV::kFirmware, 10016, kParReadOnly},
    {0, 0, 0, 0},
};

// Rows of the linearizer group that stand in the table; the point rows follow them.
constexpr int32_t kLinearizerTableRows = 3;

// Output types are the same for every model, so all sets share one table that never changes.
const std::map<int32_t, CTypeRange>& OutputTypeTable() {
    // Each entry is low, high, minimal span, default 0 % and default 100 %; the function-local
    // static is built on first use.
    static const std::map<int32_t, CTypeRange> table = {
        {0, {40000, 200000, 1, 0, 200000}},
        {1, {-55000, 55000, 1250, -50000, 50000}},
        {2, {-110000, 110000, 1, -100000, 100000}},
    };
    return table;
}

// Absent keys read as 0, so a type missing from the maps yields a range whose fields are all 0.
int32_t MapValue(const std::map<int32_t, int32_t>& map, int32_t key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

}  // namespace

CParTypeV::CParTypeV() {
    SetModelCode("K9R");
    SetDefTable(kDefTable);
    // Three input types with defaults 0 to 50, -1000 to 1000 and -10 to 10 in display units
    // (stored value / 10000).
    SetInputTypeRange(0, {-25000, 525000, 1, 0, 500000});
    SetInputTypeRange(1, {-11000000, 11000000, 1, -10000000, 10000000});
    SetInputTypeRange(2, {-110000, 110000, 1, -100000, 100000});
    // Points default to -2 %, 50 % and 102 %, the same limits SetValue tests points against.
    m_pointX[0] = m_pointY[0] = -20000;
    m_pointX[1] = m_pointY[1] = 500000;
    m_pointX[2] = m_pointY[2] = 1020000;
    // The progress total is the number of walked rows.
    SetProgressTotal(CountWalkRows());
}

std::unique_ptr<CParBase> CParTypeV::CreateInstance() const { return std::make_unique<CParTypeV>(); }

void CParTypeV::CopyFrom(const CParBase& src) {
    if (&src == this) return;
    // The CParBase part is copied for any source; the fields below, with the progress steps and
    // total, only from a CParTypeV source.
    CParBase::CopyFrom(src);
    const auto* other = dynamic_cast<const CParTypeV*>(&src);
    if (!other) return;
    m_inputType = other->m_inputType;
    m_responseSpeed = other->m_responseSpeed;
    m_damping = other->m_damping;
    m_inputFineZero = other->m_inputFineZero;
    m_inputFineZero2 = other->m_inputFineZero2;
    m_inputFineSpan = other->m_inputFineSpan;
    m_input0 = other->m_input0;
    m_input100 = other->m_input100;
    m_linearization = other->m_linearization;
    m_output0 = other->m_output0;
    m_output100 = other->m_output100;
    m_outputType = other->m_outputType;
    m_outputFineZero = other->m_outputFineZero;
    m_outputFineSpan = other->m_outputFineSpan;
    m_pointCount = other->m_pointCount;
    m_pointX = other->m_pointX;
    m_pointY = other->m_pointY;
    m_inputValue = other->m_inputValue;
    m_inputPercent = other->m_inputPercent;
    m_outputValue = other->m_outputValue;
    m_outputPercent = other->m_outputPercent;
    m_model = other->m_model;
    m_hardware = other->m_hardware;
    m_firmware = other->m_firmware;
    m_serial = other->m_serial;
    m_tag = other->m_tag;
    m_date = other->m_date;
    m_inputLow = other->m_inputLow;
    m_inputHigh = other->m_inputHigh;
    m_inputMinSpan = other->m_inputMinSpan;
    SetProgressSteps(other->GetProgressSteps());
    SetProgressTotal(other->GetProgressTotal());
}

int32_t CParTypeV::GetParamCount(int32_t group) const {
    if (group == kGroupTable) return kLinearizerRows;
    return GetTableGroupCount(group);
}

int32_t CParTypeV::GetParamId(int32_t group, int32_t index) const {
    // Index 3 gives kPointFirst, index 4 kPointFirst + 1, and so on below kLinearizerRows; the
    // first three, and every other group, come from the row table.
    if (group == kGroupTable && index >= kLinearizerTableRows && index < kLinearizerRows)
        return index + kPointFirst - kLinearizerTableRows;
    return GetTableParamId(group, index);
}

int32_t CParTypeV::GetValue(int32_t code) const {
    if (IsPointCode(code)) {
        const auto i = static_cast<size_t>(PointIndex(code));
        // Points are read from m_pointX or m_pointY at PointIndex(code).
        return IsPointX(code) ? m_pointX[i] : m_pointY[i];
    }
    switch (code) {
        case kInputType: return m_inputType;
        case kInput0: return m_input0;
        case kInput100: return m_input100;
        case kResponseSpeed: return m_responseSpeed;
        case kDamping: return static_cast<int32_t>(m_damping);
        case kOutputType: return m_outputType;
        case kOutput0: return m_output0;
        case kOutput100: return m_output100;
        case kInputFineZero: return m_inputFineZero;
        case kInputFineZero2: return m_inputFineZero2;
        case kInputFineSpan: return m_inputFineSpan;
        case kOutputFineZero: return m_outputFineZero;
        case kOutputFineSpan: return m_outputFineSpan;
        case kLinearization: return m_linearization;
        case kPointCount: return m_pointCount;
        case kHardware: return m_hardware;
        case kFirmware: return m_firmware;
        // Codes this class does not hold read as 0 rather than failing.
        default: return 0;
    }
}

// With check false nothing is tested, so file and device values are stored as given; with check
// true a failed test throws before the field changes.
void CParTypeV::SetValue(int32_t code, int32_t value, bool check) {
    if (IsPointCode(code)) {
        if (check) CheckRange(code, value, -20000, 1020000);
        const auto i = static_cast<size_t>(PointIndex(code));
        (IsPointX(code) ? m_pointX : m_pointY)[i] = value;
        return;
    }
    switch (code) {
        case kInputType: {
            if (check) CheckInputType(value);
            m_inputType = value;
            // Offline a new type loads its default ends; online the device keeps its own.
            if (!IsOnline()) {
                const CTypeRange range = InputTypeRange(value);
                m_input0 = range.default0;
                m_input100 = range.default100;
            }
            return;
        }
        case kInput0: {
            const CTypeRange range = InputTypeRange(m_inputType);
            // On type 0 (limits -25000 to 525000, span 1) with m_input100 at 500000, the 0 % end
            // may be -25000 to 499999.
            if (check) CheckLowEnd(code, value, range.low, range.high, range.minSpan, m_input100);
            m_input0 = value;
            return;
        }
        case kInput100: {
            // Only typed values are tested: a file or a device may hold a 100 % input below the 0 % input,
            // and the set must keep what they hold.
            const CTypeRange range = InputTypeRange(m_inputType);
            if (check) CheckHighEnd(code, value, range.low, range.high, range.minSpan, m_input0);
            m_input100 = value;
            return;
        }
        case kResponseSpeed:
            if (check) CheckChoice(code, value);
            m_responseSpeed = value;
            return;
        case kDamping:
            // Zero always passes; any other value must lie from 1 to 300000.
            if (check && value != 0 && (value < 0 || value > 300000))
                throw CPrivateException(kStrDampingRange);
            // Kept to the tenths of a second that the device's register and the file's text carry.
            m_damping = static_cast<uint32_t>(value / kDampingStep * kDampingStep);
            return;
        case kOutputType: {
            if (check) CheckChoice(code, value);
            m_outputType = value;
            // Same offline reset from the shared output table; an unknown type resets both ends to
            // 0.
            if (!IsOnline()) {
                const CTypeRange& range = OutputTypeRange(value);
                m_output0 = range.default0;
                m_output100 = range.default100;
            }
            return;
        }
        case kOutput0: {
            const CTypeRange& range = OutputTypeRange(m_outputType);
            if (check) CheckLowEnd(code, value, range.low, range.high, range.minSpan, m_output100);
            m_output0 = value;
            return;
        }
        case kOutput100: {
            const CTypeRange& range = OutputTypeRange(m_outputType);
            if (check) CheckHighEnd(code, value, range.low, range.high, range.minSpan, m_output0);
            m_output100 = value;
            return;
        }
        case kInputFineZero: {
            if (check) {
                double low = 0.0;
                double high = 0.0;
                GetInputAdjustLimits(low, high);
                // The limits come from the virtual GetInputAdjustLimits, scaled by 10000: on type
                // 0 the defaults span 500000, giving plus and minus 7.5 and a range of -75000 to
                // 75000.
                CheckRange(code, value, SnapTrunc(low * 10000.0), SnapTrunc(high * 10000.0));
            }
            m_inputFineZero = value;
            return;
        }
        case kInputFineZero2:
            if (check) CheckRange(code, value, -100000000, 100000000);
            m_inputFineZero2 = value;
            return;
        case kInputFineSpan:
            if (check) CheckRange(code, value, kFineSpanLow, kFineSpanHigh);
            m_inputFineSpan = value;
            return;
        case kOutputFineZero:
            if (check) CheckRange(code, value, -kOutputFineZeroLimit, kOutputFineZeroLimit);
            m_outputFineZero = value;
            return;
        case kOutputFineSpan:
            if (check) CheckRange(code, value, kFineSpanLow, kFineSpanHigh);
            m_outputFineSpan = value;
            return;
        case kLinearization:
            if (check) CheckChoice(code, value);
            m_linearization = value;
            return;
        case kPointCount:
            // Unchecked counts outside 2 to kMaxPoints stay stored and are clamped where used by
            // WalkPointCount.
            if (check) CheckRange(code, value, 2, kMaxPoints);
            m_pointCount = value;
            return;
        case kHardware:
            // The hardware value must fit a 16-bit register, 0 to 65535.
            if (check && (value < 0 || value > std::numeric_limits<uint16_t>::max())) RefuseHardware();
            m_hardware = value;
            return;
        // Codes this class does not hold are ignored.
        default: return;
    }
}

void CParTypeV::RefuseHardware() const {
    // Its display text is the stored value, so the message names the limits by their number texts.
    throw CPrivateException(
        FormatMessageId(kStrValueRange, {GetParamName(kHardware), FormatRawValue(kHardware, 0),
                                         FormatRawValue(kHardware, std::numeric_limits<uint16_t>::max())}));
}

// Hands the first WalkPointCount points to the dialog in display units and, only if the dialog
// accepts, keeps at most kMaxPoints of what comes back, converted by toX and toY. Cancelling or a
// missing dialog service changes nothing.
void CParTypeV::EditLinearizer(int32_t (*toX)(double), int32_t (*toY)(double)) {
    CTableDialogService* service = GetTableDialogService();
    if (!service) return;
    std::vector<CTablePoint> points;
    const auto count = static_cast<size_t>(WalkPointCount());
    for (size_t i = 0; i < count; ++i) points.push_back({m_pointX[i] / 10000.0, m_pointY[i] / 10000.0});
    if (!service->EditLinearizerTable(points)) return;
    const size_t accepted = std::min(points.size(), static_cast<size_t>(kMaxPoints));
    m_pointCount = static_cast<int32_t>(accepted);
    // Every slot is rewritten, so points dropped in the dialog read 0 beyond the new count.
    for (size_t i = 0; i < static_cast<size_t>(kMaxPoints); ++i) {
        m_pointX[i] = i < accepted ? toX(points[i].x) : 0;
        m_pointY[i] = i < accepted ? toY(points[i].y) : 0;
    }
}

void CParTypeV::EditTable(int32_t group, int32_t variant) {
    if (group != kGroupTable || variant != 0) return;
    // Snapped, so that a table handed out and accepted unchanged comes back unchanged.
    const auto snap = [](double value) { return SnapTrunc(value * 10000.0); };
    // A stored 500000 goes out as 50.0 and comes back as 500000.
    EditLinearizer(snap, snap);
}

void CParTypeV::CheckValues() const {
    // Each stored text is typed into a copy: the copy is online, so that a type choice leaves the ranges
    // that the rows after it are tested against. Of the texts only the characters are tested: a file's
    // tag outside the tag set has always been sent, but no register holds a character beyond ASCII.
    const std::unique_ptr<CParBase> probe = Clone();
    probe->SetOnline(true);
    // The set itself is never changed; the first failing row throws from the probe or from
    // CheckDeviceText.
    for (int32_t code : GetWalkCodes()) {
        const int32_t kind = GetParamState(code);
        // Header and read-only rows hold nothing typed, so they are skipped.
        if (kind == kParHeader || kind == kParReadOnly) continue;
        if (code == kTag || code == kModel || code == kSerial)
            CheckDeviceText(code, GetValueString(code));
        else
            probe->SetValueFromString(code, GetValueString(code), true);
    }
}

// The second action does the same as the first.
void CParTypeV::EditTable2(int32_t group, int32_t variant) { EditTable(group, variant); }

// Plus and minus 15 % of the type's default span, in display units: type 2 spans 200000, giving -3
// to 3.
void CParTypeV::GetInputAdjustLimits(double& low, double& high) const {
    const CTypeRange range = InputTypeRange(m_inputType);
    const double span = static_cast<double>(range.default100) - static_cast<double>(range.default0);
    low = span * -0.15 / 10000.0;
    high = span * 0.15 / 10000.0;
}

int32_t CParTypeV::GetInputAdjustScale() const { return 1; }

// The default ends widened by 15 % of their span: output type 0 (0 to 200000) gives -3 to 23, type
// 2 gives -13 to 13.
void CParTypeV::GetOutputAdjustLimits(double& low, double& high) const {
    const CTypeRange& range = OutputTypeRange(m_outputType);
    const double d0 = range.default0;
    const double d100 = range.default100;
    const double span = d100 - d0;
    low = (d0 - span * 0.15) / 10000.0;
    high = (d100 + span * 0.15) / 10000.0;
}

std::span<uint16_t> CParTypeV::Registers(int32_t start, int32_t count) {
    // The sum is taken in int64 so start + count cannot overflow; a range ending exactly at
    // kRegisterCount, or of count 0, passes.
    if (start < 0 || count < 0 || int64_t{start} + count > kRegisterCount)
        throw std::logic_error("register range beyond the image");
    return std::span<uint16_t>(m_registers).subspan(static_cast<size_t>(start), static_cast<size_t>(count));
}

// Read-only twin with the same bounds test.
std::span<const uint16_t> CParTypeV::Registers(int32_t start, int32_t count) const {
    if (start < 0 || count < 0 || int64_t{start} + count > kRegisterCount)
        throw std::logic_error("register range beyond the image");
    return std::span<const uint16_t>(m_registers)
        .subspan(static_cast<size_t>(start), static_cast<size_t>(count));
}

// Returns a reference into the static table, or to a static value-initialized range for an unknown
// type, so the reference outlives the call.
const CTypeRange& CParTypeV::OutputTypeRange(int32_t outputType) {
    static const CTypeRange none{};
    const auto& table = OutputTypeTable();
    auto it = table.find(outputType);
    return it == table.end() ? none : it->second;
}

// Each field is looked up in its own map; a type absent from them gives 0 in every field.
CTypeRange CParTypeV::InputTypeRange(int32_t inputType) const {
    return {MapValue(m_inputLow, inputType), MapValue(m_inputHigh, inputType),
            MapValue(m_inputMinSpan, inputType), MapValue(m_inputDefault0, inputType),
            MapValue(m_inputDefault100, inputType)};
}

// Leaves no input type, so CheckInputType refuses every value until ranges are set again.
void CParTypeV::ClearInputTypeRanges() {
    m_inputLow.clear();
    m_inputHigh.clear();
    m_inputMinSpan.clear();
    m_inputDefault0.clear();
    m_inputDefault100.clear();
}

// The five maps are written together, so they keep the same keys.
void CParTypeV::SetInputTypeRange(int32_t inputType, const CTypeRange& range) {
    m_inputLow[inputType] = range.low;
    m_inputHigh[inputType] = range.high;
    m_inputMinSpan[inputType] = range.minSpan;
    m_inputDefault0[inputType] = range.default0;
    m_inputDefault100[inputType] = range.default100;
}

// Compared in int64 so wide bounds do not overflow; the limits in the message are saturated to
// int32 and shown as display values.
void CParTypeV::CheckRange(int32_t code, int64_t value, int64_t min, int64_t max) const {
    if (value >= min && value <= max) return;
    throw CPrivateException(
        FormatMessageId(kStrValueRange, {GetParamName(code), FormatValue(code, SaturateInt32(min), false),
                                         FormatValue(code, SaturateInt32(max), false)}));
}

void CParTypeV::CheckLowEnd(int32_t code, int64_t value, int64_t low, int64_t high, int64_t span,
                            int64_t upper) const {
    // The 0 % end must stay a minimal span below the 100 % end: low 0, high 100, span 1 and upper
    // 50 give 0 to 49; when upper is below low + span, the limit falls back to high - span, here
    // 99.
    CheckRange(code, value, low, (upper >= low + span ? upper : high) - span);
}

void CParTypeV::CheckHighEnd(int32_t code, int64_t value, int64_t low, int64_t high, int64_t span,
                             int64_t lower) const {
    // Mirror of CheckLowEnd: with lower 50 the 100 % end may be 51 to 100; when lower is above
    // high - span, the lower limit becomes low + span.
    CheckRange(code, value, (lower <= high - span ? lower : low) + span, high);
}

void CParTypeV::CheckChoice(int32_t code, int32_t value) const {
    // A choice passes when it is not negative and formats to text. Otherwise the choices are
    // counted up to the first empty text, at most kMaxChoices, and the error names 0 to count - 1;
    // with no choices that range is empty and every value throws.
    if (value >= 0 && !FormatValue(code, value, false).empty()) return;
    int32_t count = 0;
    while (count < kMaxChoices && !FormatValue(code, count, false).empty()) ++count;
    CheckRange(code, value, 0, int64_t{count} - 1);
}

void CParTypeV::CheckInputType(int32_t value) const {
    // The types are the keys of the range tables, numbered from 0 without gaps.
    if (m_inputLow.contains(value)) return;
    // An empty map gives the range 0 to -1, which no value passes.
    CheckRange(kInputType, value, m_inputLow.empty() ? 0 : m_inputLow.begin()->first,
               m_inputLow.empty() ? -1 : m_inputLow.rbegin()->first);
}

double CParTypeV::ParseNumber(std::string_view text) { return ParseDoubleOrZero(text); }

int32_t CParTypeV::ScaleNumber(double d, double factor) {
    // Nudges the number 0.00001 away from zero before scaling and truncating, so 12.3456, if held
    // just under itself, still gives 123456 with factor 10000.
    return ToInt32Trunc((d >= 0 ? d + 0.00001 : d - 0.00001) * factor);
}

int32_t CParTypeV::ParseScaled(std::string_view text, double factor) {
    return ScaleNumber(ParseNumber(text), factor);
}

// Clamps the stored count, which unchecked loads may leave anywhere, into 0 to kMaxPoints before
// it bounds loops over the point arrays.
int32_t CParTypeV::WalkPointCount() const { return std::clamp(m_pointCount, 0, kMaxPoints); }

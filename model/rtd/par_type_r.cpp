/*
 * Defines the parameter set of an RTD-input model on the custom-table set: a type id given at
 * construction picks the model code, seven input types set temperature ranges and a resistance
 * range, and a custom sensor is described either by a table of start, step and resistances or by
 * CVD coefficients, as the custom type selects. GetParamCount and GetParamId place the resistance
 * rows after the four custom-table rows. GetValue, SetValue and GetParamState handle the RTD codes
 * and defer the rest to the base. Choosing an input type offline also resets the input span, from
 * the type table or from the custom table, while online it leaves the span the device holds.
 */
#include "model/rtd/par_type_r.h"

#include <algorithm>
#include <cmath>

#include "model/set/custom_table_title.h"
#include "model/set/output_stage.h"
#include "model/rtd/rtd_tables.h"
#include "model/hooks/table_dialog_service.h"
#include "model/set/temperature_unit.h"
#include "platform/c_number.h"

namespace {

// Here the custom-RTD group holds four table rows (header, start, step, points), and the
// fine-adjust group carries input as well as output adjustment.
constexpr ParDef kDefTable[] = {
    {kGroupBasic, CParTypeV::kHeaderInput, 1019, kParHeader},
    {kGroupBasic, CParTypeV::kInputType, 1000, kParChoiceFileOnly},
    {kGroupBasic, CParTypeR::kSensorWires, 1604, kParChoice},
    {kGroupBasic, CParTypeV::kInput0, 1200, kParTextFileOnly},
    {kGroupBasic, CParTypeV::kInput100, 1201, kParTextFileOnly},
    {kGroupBasic, CParTypeR::kBurnout, 1600, kParChoice},
    {kGroupBasic, CParTypeR::kDisplayUnit, 1605, kParChoice},
    {kGroupBasic, CParTypeV::kDamping, 1100, kParText},
    {kGroupBasic, CParTypeV::kResistanceRange, 1606, kParReadOnly},
    {kGroupBasic, CParTypeV::kHeaderOutput, 1020, kParHeader},
    {kGroupBasic, CParTypeV::kOutputType, 1500, kParReadOnly},
    {kGroupBasic, CParTypeV::kOutput0, 1400, kParReadOnly},
    {kGroupBasic, CParTypeV::kOutput100, 1401, kParReadOnly},
    {kGroupBasic, CParTypeR::kOutputHigh, 1602, kParText},
    {kGroupBasic, CParTypeR::kOutputLow, 1603, kParText},
    {kGroupBasic, CParTypeR::kBurnoutValue, 1601, kParText},
    {kGroupFineAdjust, CParTypeV::kHeaderFineAdjust, 1021, kParHeader},
    {kGroupFineAdjust, CParTypeV::kInputFineZero, 1101, kParText},
    {kGroupFineAdjust, CParTypeV::kInputFineSpan, 1102, kParText},
    {kGroupFineAdjust, CParTypeV::kOutputFineZero, 1501, kParText},
    {kGroupFineAdjust, CParTypeV::kOutputFineSpan, 1502, kParText},
    {kGroupTable, CParTypeV::kHeaderCustomRtd, 1023, kParHeader},
    {kGroupTable, CParTypeR::kCustomStart, 1607, kParText},
    {kGroupTable, CParTypeR::kCustomStep, 1608, kParText},
    {kGroupTable, CParTypeR::kCustomPoints, 1609, kParText},
    {kGroupIdentity, CParTypeV::kTag, 10000, kParText},
    {kGroupIdentity, CParTypeV::kModel, 10001, kParText},
    {kGroupIdentity, CParTypeV::kSerial, 10002, kParText},
    {kGroupIdentity, CParTypeV::kHardware, 10015, kParText},
    {kGroupIdentity, CParTypeV::kFirmware, 10016, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kInputLive, 10004, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kOutputLive, 10006, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kStatusText, 10010, kParReadOnly},
    {kGroupDeviceInfo, CParTypeR::kRtdResistance, 10020, kParReadOnly},
    {kGroupDeviceInfo, CParTypeV::kTag, 10000, kParText},
    {kGroupDeviceInfo, CParTypeV::kModel, 10001, kParText},
    {kGroupDeviceInfo, CParTypeV::kSerial, 10002, kParText},
    {kGroupDeviceInfo, CParTypeV::kHardware, 10015, kParText},
    {kGroupDeviceInfo, CParTypeV::kFirmware, 10016, kParReadOnly},
    {0, 0, 0, 0},
};

// Rows of the custom RTD group that stand in the table; the R[] rows follow them.
constexpr int32_t kCustomTableRows = 4;

// Input types: 0 Pt100, 1 JPt100, 2 Pt500, 3 Pt1000, 4 to 6 the custom sensors of 500 Ohm, 2.5 kOhm and
// 5 kOhm. Limits in 1e-4 degC, and the resistance range each type selects.
struct RtdInputType {
    CTypeRange range;
    // Copied into m_resistanceRange when this type is chosen.
    int32_t resistanceRange;
};

// Indexed by input type in the order given above: Pt100 allows -252.5 to 902.5 degC with defaults
// -200 to 850 degC, and the custom types allow -300 to 9999 degC with defaults -200 to 1000 degC.
constexpr RtdInputType kInputTypes[] = {
    {{-2525000, 9025000, 1, -2000000, 8500000}, 2},   {{-2360000, 5460000, 1, -2000000, 5100000}, 2},
    {{-2525000, 9025000, 1, -2000000, 8500000}, 1},   {{-2525000, 9025000, 1, -2000000, 8500000}, 0},
    {{-3000000, 99990000, 1, -2000000, 10000000}, 2}, {{-3000000, 99990000, 1, -2000000, 10000000}, 1},
    {{-3000000, 99990000, 1, -2000000, 10000000}, 0},
};
// Bounds both the range setup in the constructor and the resistance-range lookup in SetValue.
constexpr int32_t kInputTypeCount = static_cast<int32_t>(std::size(kInputTypes));

constexpr int32_t kMaxResistance = 300000000;  // 30000 Ohm

}  // namespace

CParTypeR::CParTypeR(int32_t typeId) : CParCustomTable(0xF7, 0) {
    SetTypeId(typeId);
    // The same class serves several type ids; only the universal one gets model codes of its own.
    SetModelCode(typeId == kTypeUniversalRtd ? "K9U1" : "K9R");
    m_model = typeId == kTypeUniversalRtd ? "K9U" : "K9R";
    ClearInputTypeRanges();
    // After clearing, the input types are exactly indices 0 to 6 of kInputTypes.
    for (int32_t t = 0; t < kInputTypeCount; ++t) SetInputTypeRange(t, kInputTypes[t].range);
    SetDefTable(kDefTable);
    // Starts on type 0 with ends of 0 and 100 degC (1000000 at 1e-4 degC), not that type's default
    // span.
    m_inputType = 0;
    m_input0 = 0;
    m_input100 = 1000000;
    // Walked rows plus the output table points make up the kept progress total.
    KeepProgressTotal(CountWalkRows() + kOutputTablePoints);
}

std::unique_ptr<CParBase> CParTypeR::CreateInstance() const {
    // The new instance keeps the type id, so it keeps the same model code.
    return std::make_unique<CParTypeR>(GetTypeId());
}

void CParTypeR::CopyFrom(const CParBase& src) {
    if (&src == this) return;
    CParTypeV::CopyFrom(src);
    // A source of another type copies only the CParTypeV part; an RTD source also brings the
    // stage, the custom table and the RTD fields.
    const auto* other = dynamic_cast<const CParTypeR*>(&src);
    if (!other) return;
    CopyStage(*other);
    CopyCustomTable(*other);
    m_sensorWires = other->m_sensorWires;
    m_displayUnit = other->m_displayUnit;
    m_outputTable = other->m_outputTable;
    m_customType = other->m_customType;
    m_cvd = other->m_cvd;
    m_resistanceRange = other->m_resistanceRange;
}

int32_t CParTypeR::GetParamCount(int32_t group) const {
    if (group == kGroupTable) return kTableRows;
    return GetTableGroupCount(group);
}

int32_t CParTypeR::GetParamId(int32_t group, int32_t index) const {
    if (group != kGroupTable) return CParTypeV::GetParamId(group, index);
    // Index 4 gives kResistanceFirst, index 5 kResistanceFirst + 1, and so on below kTableRows;
    // lower indices are the four definition rows.
    if (index >= kCustomTableRows && index < kTableRows) return index + kResistanceFirst - kCustomTableRows;
    return GetTableParamId(group, index);
}

int32_t CParTypeR::GetValue(int32_t code) const {
    if (IsOutputTableCode(code)) return m_outputTable[static_cast<size_t>(code - kOutputTableFirst)];
    // CVD coefficient codes index m_cvd by their distance from kCvdFirst.
    if (code >= kCvdFirst && code <= kCvdLast) return m_cvd[static_cast<size_t>(code - kCvdFirst)];
    switch (code) {
        case kSensorWires: return m_sensorWires;
        case kResistanceRange: return m_resistanceRange;
        case kCustomType: return m_customType;
        case kDisplayUnit: return m_displayUnit;
        // Resistance codes and any other code go to the custom-table base.
        default: return CParCustomTable::GetValue(code);
    }
}

void CParTypeR::SetValue(int32_t code, int32_t value, bool check) {
    if (IsResistanceCode(code)) {
        // Resistances are in 1e-4 Ohm, so typed values may reach 30000 Ohm; they are stored by
        // their distance from kResistanceFirst.
        if (check) CheckRange(code, value, 0, kMaxResistance);
        m_customValues[static_cast<size_t>(code - kResistanceFirst)] = value;
        return;
    }
    // CVD coefficients are stored without a range test even when check is set.
    if (code >= kCvdFirst && code <= kCvdLast) {
        m_cvd[static_cast<size_t>(code - kCvdFirst)] = value;
        return;
    }
    switch (code) {
        case kInputType:
            if (check) CheckInputType(value);
            m_inputType = value;
            // The resistance range follows the type only for an index of kInputTypes; an unchecked
            // value outside it keeps the previous range.
            if (value >= 0 && value < kInputTypeCount) m_resistanceRange = kInputTypes[value].resistanceRange;
            // Online the device's own span stays; only offline does the type reset it.
            if (IsOnline()) return;
            // Standard sensors, and custom sensors with custom type 1, take the type's default
            // span, e.g. type 2 gives -2000000 to 8500000; other custom sensors span their table,
            // from its start to CustomTableEnd(). A type missing from the range tables gives 0 and
            // 0 through MapValue.
            if (value < kRtdStandardTypeCount || m_customType == 1) {
                const CTypeRange range = InputTypeRange(value);
                m_input0 = range.default0;
                m_input100 = range.default100;
            } else {
                m_input0 = m_customStart;
                m_input100 = CustomTableEnd();
            }
            return;
        case kSensorWires:
            if (check) CheckChoice(code, value);
            m_sensorWires = value;
            return;
        case kDisplayUnit:
            if (check) CheckChoice(code, value);
            m_displayUnit = value;
            return;
        case kResistanceRange:
            if (check) CheckChoice(code, value);
            m_resistanceRange = value;
            return;
        case kCustomType:
            if (check) CheckChoice(code, value);
            m_customType = value;
            return;
        case kCustomStart:
            // -300 to 1000 degC at 1e-4 degC, the same units as the input end it may become.
            if (check) CheckRange(code, value, -3000000, 10000000);
            m_customStart = value;
            return;
        case kCustomStep:
            if (check) CheckRange(code, value, 1, 50);
            m_customStep = value;
            return;
        case kCustomPoints:
            if (check) CheckRange(code, value, 2, kCustomRtdMaxPoints);
            m_customPoints = value;
            return;
        default: CParCustomTable::SetValue(code, value, check); return;
    }
}

// Covers the codes from kCvdFirst to kResistanceLast: with a nonzero custom type the CVD rows are
// editable and every later row is read-only; with custom type 0 the CVD rows are read-only, rows
// between them and the resistances editable, and resistance rows editable only below
// m_customPoints, so with 5 points kResistanceFirst to kResistanceFirst + 4.
int32_t CParTypeR::GetParamState(int32_t code) const {
    if (IsOutputTableCode(code)) return kParReadOnly;
    if (code >= kCvdFirst && code <= kResistanceLast) {
        if (m_customType != 0) return code <= kCvdLast ? kParText : kParReadOnly;
        if (code <= kCvdLast) return kParReadOnly;
        if (!IsResistanceCode(code)) return kParText;
        return code - kResistanceFirst < m_customPoints ? kParText : kParReadOnly;
    }
    return CParTypeV::GetParamState(code);
}

std::string CParTypeR::GetTableTitle(int32_t group, int32_t variant) const {
    return CustomTableTitle(group, variant);
}

// Only the table group responds: variant 1 opens the output table, variant 0 edits the custom
// sensor table in the current display unit, and a missing dialog service does nothing.
void CParTypeR::EditTable(int32_t group, int32_t variant) {
    if (group != kGroupTable) return;
    CTableDialogService* service = GetTableDialogService();
    if (!service) return;
    if (variant == 1) {
        service->ShowRtdOutputTable(*this);
        return;
    }
    if (variant == 0) EditCustomSensorTable(m_displayUnit);
}

// The qualified call runs this class's EditTable even where a subclass overrides it.
void CParTypeR::EditTable2(int32_t group, int32_t variant) { CParTypeR::EditTable(group, variant); }

// Fixed fine-zero limits of plus and minus 20, which CParTypeV's fine-zero check scales to -200000
// to 200000.
void CParTypeR::GetInputAdjustLimits(double& low, double& high) const {
    low = -20.0;
    high = 20.0;
}

int32_t CParTypeR::GetInputAdjustScale() const { return 100; }

// Converts through the unit chosen in m_displayUnit; FromDisplayUnit converts back.
int32_t CParTypeR::ToDisplayUnit(int32_t value) const { return TemperatureToDisplay(m_displayUnit, value); }

int32_t CParTypeR::FromDisplayUnit(int32_t value) const {
    return TemperatureFromDisplay(m_displayUnit, value);
}

double CParTypeR::ResistanceToTemperature(int32_t inputType, double resistance) const {
    // The view bundles start, step, point count and resistances for the free conversion; the point
    // count is read through GetValue.
    const CCustomRtdTableView custom{m_customStart, m_customStep, GetValue(kCustomPoints), m_customValues};
    return ::ResistanceToTemperature(inputType, resistance, custom);
}

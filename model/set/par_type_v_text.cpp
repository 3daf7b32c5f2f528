/*
 * Turns CParTypeV's parameters into display text and back, and chooses how each parameter is
 * edited. Choice codes take their texts from string resources through kChoiceLists. Numbers are
 * kept as scaled integers and printed with a fixed number of decimals. Tag, model and serial are
 * refused when invalid or cut to their register lengths, depending on the check flag. SetupEditor
 * uses GetParamState to pick a text or a choice editor, and SetValueFromItem feeds the committed
 * result back through SetValueFromString with checking on.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "link/private_exception.h"
#include "model/hooks/notifier.h"
#include "model/hooks/par_editor.h"
#include "model/set/par_type_v.h"
#include "platform/admin_mode.h"
#include "platform/c_number.h"
#include "platform/message_format.h"
#include "platform/resource_module.h"
#include "res/string_ids.h"

namespace {

// Choice lists: first string id and number of choices.
struct ChoiceList {
    int32_t code;
    // String id of choice 0; choice i shows string baseId + i.
    int32_t baseId;
    int32_t count;
};

// Example: output type 2 shows string 2052, and output type 3 is out of range and gives empty
// text.
constexpr ChoiceList kChoiceLists[] = {
    {CParTypeV::kInputType, 2000, 3},       {CParTypeV::kResponseSpeed, 2120, 2},
    {CParTypeV::kOutputType, 2050, 3},      {CParTypeV::kLinearization, 2100, 2},
    {CParTypeV::kResistanceRange, 2132, 3},
};

// Returns nullptr for codes without a choice list, so FormatValue goes on to number formatting.
const ChoiceList* FindChoiceList(int32_t code) {
    for (const auto& list : kChoiceLists)
        if (list.code == code) return &list;
    return nullptr;
}

// Codes whose texts are plain integers.
bool IsIntegerCode(int32_t code) {
    // These codes print with "%d" and parse with ParseInt32, with no scaling.
    switch (code) {
        case CParTypeV::kInputType:
        case CParTypeV::kResponseSpeed:
        case CParTypeV::kOutputType:
        case CParTypeV::kLinearization:
        case CParTypeV::kPointCount:
        case CParTypeV::kHardware:
        case CParTypeV::kFirmware: return true;
        default: return false;
    }
}

// A line break or any other control character would end the text early on the ASCII line and in a file.
bool IsControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes below 0x20 and DEL count as control characters; bytes at 0x80 or above do not.
    return byte < 0x20 || byte == 0x7F;
}

// Each register holds one 8-bit character: a byte of a multi-byte UTF-8 character is not one.
bool IsBeyondAscii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Characters as the user sees them: every byte that does not continue a UTF-8 sequence begins one.
bool BeginsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

size_t CharacterCount(std::string_view text) {
    // Counts only bytes that begin a character, so "é", which is two UTF-8 bytes, counts as 1.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), BeginsCharacter));
}

// The first `count` characters of a text, never a part of one.
std::string FirstCharacters(const std::string& text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (BeginsCharacter(text[i]) && seen++ == count) return text.substr(0, i);
    return text;
}

constexpr unsigned kMessageBoxExclamation = 0x30;

// A whole number and nothing else, blanks around it and a sign allowed: "1O", "12.5" and an empty field
// are none.
bool IsWholeNumber(std::string_view text) {
    // Blanks are trimmed from both ends and one sign is skipped; the rest must be digits. "  -12 "
    // passes, while "+" and "   " fail.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

// Point codes get a formatted X or Y name with their index; all other codes take their name from
// the parameter table.
std::string CParTypeV::GetParamName(int32_t code) const {
    if (IsPointCode(code))
        return FormatC(LoadString(IsPointX(code) ? kStrLinearizerX : kStrLinearizerY).c_str(),
                       PointIndex(code));
    return GetTableParamName(code);
}

std::string CParTypeV::GetValueText(int32_t code) const { return FormatValue(code, GetValue(code), false); }

std::string CParTypeV::FormatValue(int32_t code, int32_t value, bool withUnit) const {
    if (const ChoiceList* list = FindChoiceList(code)) return ChoiceText(list->baseId, list->count, value);
    std::string text = code < kInputLive ? FormatRawValue(code, value) : GetValueString(code);
    if (!withUnit) return text;
    switch (code) {
        case kInput0:
        case kInput100:
        case kInputFineZero: text = WithUnit(text, GetInputUnit()); break;
        case kOutput0:
        case kOutput100: text = WithUnit(text, GetOutputUnit()); break;
        case kDamping: text = WithUnit(text, LoadString(kStrUnitSecond)); break;
        default:
            if (code == kOutputFineZero || IsPointCode(code))
                text = WithUnit(text, LoadString(kStrUnitPercent));
            break;
    }
    if ((code == kInputFineZero || code == kOutputFineZero) && text.rfind('-', 0) != 0) text = "+" + text;
    return text;
}

std::string CParTypeV::FormatRawValue(int32_t code, int32_t value) const {
    if (IsIntegerCode(code)) return FormatC("%d", value);
    // Output 0 and 100 use three decimals of value / 10000: 40000 shows as "4.000".
    if (code == kOutput0 || code == kOutput100) return FormatC("%.3lf", value / 10000.0);
    // Output fine zero is scaled by 100, not 10000: 125 shows as "1.2500".
    if (code == kOutputFineZero) return FormatC("%.4lf", value / 100.0);
    return FormatC("%.4lf", value / 10000.0);
}

std::string CParTypeV::GetValueString(int32_t code) const {
    if (IsIntegerCode(code)) return FormatC("%d", GetValue(code));
    if (IsPointCode(code)) return FormatC("%.4lf", GetValue(code) / 10000.0);
    switch (code) {
        case kInput0:
        case kInput100:
        case kOutput0:
        case kOutput100:
        case kInputFineZero:
        case kInputFineZero2:
        case kInputFineSpan:
        case kOutputFineSpan: return FormatC("%.4lf", GetValue(code) / 10000.0);
        case kOutputFineZero: return FormatC("%.4lf", m_outputFineZero / 100.0);
        // Damping shows one decimal: 25000 shows as "2.5".
        case kDamping: return FormatC("%.1lf", GetValue(kDamping) / 10000.0);
        case kInputLive:
            return FormatC("%.3lf%s, %.2lf%%", m_inputValue / 10000.0, GetInputUnit().c_str(),
                           m_inputPercent / 10000.0);
        case kOutputLive:
            return FormatC("%.4lf%s, %.4lf%%", m_outputValue / 10000.0, GetOutputUnit().c_str(),
                           m_outputPercent / 10000.0);
        case kStatusText: return FormatStatus(GetStatus());
        case kTag: return m_tag;
        case kDate:
            // The date is packed as year << 16 | month << 8 | day; any year below 2000 shows as
            // empty text.
            if (m_date < (2000 << 16)) return std::string();
            return FormatC("%04d/%02d/%02d", m_date >> 16, (m_date >> 8) & 0xff, m_date & 0xff);
        case kModel: return GetModelText();
        case kSerial: return m_serial;
        default: return std::string();
    }
}

// Integer codes parse unscaled and output fine zero is scaled by 100. Tag, model and serial go
// through AcceptedText, and everything else goes through ParseScaled's default scale.
void CParTypeV::SetValueFromString(int32_t code, const std::string& text, bool check) {
    if (IsIntegerCode(code)) {
        // A typed hardware version is the number typed, not its leading digits as a file's text is read.
        if (check && code == kHardware && !IsWholeNumber(text)) RefuseHardware();
        return SetValue(code, ParseInt32(text), check);
    }
    switch (code) {
        case kOutputFineZero: return SetValue(code, ParseScaled(text, 100.0), check);
        case kTag: m_tag = AcceptedText(code, text, check); return;
        case kModel: m_model = AcceptedText(code, text, check); return;
        case kSerial: m_serial = AcceptedText(code, text, check); return;
        default: return SetValue(code, ParseScaled(text), check);
    }
}

// With check on, an invalid text is refused with a CPrivateException. With check off, it is cut to
// its limit and the user is told; fromDevice only picks which message is shown.
std::string CParTypeV::AcceptedText(int32_t code, const std::string& text, bool check,
                                    bool fromDevice) const {
    const size_t limit = TextLength(code);
    if (check) {
        if (code == kTag && text.find_first_not_of(kTagCharacters) != std::string::npos)
            throw CPrivateException(
                FormatC(LoadString(kStrTagCharacters).c_str(), std::string(kTagCharacters).c_str()));
        CheckDeviceText(code, text);
        // The limit counts characters, not bytes.
        if (CharacterCount(text) > limit)
            throw CPrivateException(
                FormatMessageId(kStrTextTooLong, {GetParamName(code), static_cast<int32_t>(limit)}));
        return text;
    }
    if (CharacterCount(text) <= limit) return text;
    // Kept as a download would leave it, so that the device and the file compare equal afterwards.
    NotifyUser(FormatMessageId(fromDevice ? kStrDeviceTextCut : kStrTextCut,
                               {GetParamName(code), static_cast<int32_t>(limit)}),
               kMessageBoxExclamation);
    return FirstCharacters(text, limit);
}

void CParTypeV::CheckDeviceText(int32_t code, std::string_view text) const {
    // Control characters are tested first, so a text with both kinds reports the control
    // characters.
    if (std::any_of(text.begin(), text.end(), IsControlCharacter))
        throw CPrivateException(FormatMessageId(kStrTextControlCharacters, {GetParamName(code)}));
    if (std::any_of(text.begin(), text.end(), IsBeyondAscii))
        throw CPrivateException(FormatMessageId(kStrTextBeyondAscii, {GetParamName(code)}));
}

// Every code other than tag and model gets the serial length.
size_t CParTypeV::TextLength(int32_t code) {
    switch (code) {
        case kTag: return kTagLength;
        case kModel: return kModelLength;
        default: return kSerialLength;
    }
}

void CParTypeV::SetValueFromItem(int32_t code, const CParEditor& editor) {
    switch (editor.GetMode()) {
        case CParEditor::kChoiceAccepted:
            // A choice editor without a selection commits nothing.
            if (editor.GetChoiceIndex() >= 0) SetValue(code, editor.GetChoiceIndex(), true);
            return;
        case CParEditor::kTextAccepted: SetValueFromString(code, editor.GetText(), true); return;
        default: return;
    }
}

int32_t CParTypeV::GetParamState(int32_t code) const {
    // Identity codes are read-only outside the administrator mode. Point rows are editable only
    // while linearization is on and the index is below the point count. A code without a table row
    // is read-only.
    if (!IsAdminMode() && (code == kModel || code == kSerial || code == kHardware)) return kParReadOnly;
    if (IsPointCode(code)) {
        if (m_linearization == 0) return kParReadOnly;
        return PointIndex(code) < m_pointCount ? kParText : kParReadOnly;
    }
    if (code == kPointCount && m_linearization == 0) return kParReadOnly;
    const ParDef* row = FindTableRow(code);
    return row ? row->kind : kParReadOnly;
}

void CParTypeV::SetupEditor(int32_t code, CParEditor& editor) const {
    switch (GetParamState(code)) {
        case kParText:
        case kParTextFileOnly: editor.ShowTextEditor(GetValueText(code)); return;
        case kParChoice:
        case kParChoiceFileOnly: {
            // current is formatted with its unit but the items without, yet they still compare
            // equal: choice codes return their choice text before any unit is added. If nothing
            // matches, choice 0 stays selected.
            const std::string current = FormatValue(code, GetValue(code), true);
            std::vector<std::string> items;
            int selected = 0;
            for (int32_t i = 0; i < 1000; ++i) {
                // Values are tried from 0 up until the first empty text, at most 1000 items.
                std::string item = FormatValue(code, i, false);
                if (item.empty()) break;
                if (item == current) selected = i;
                items.push_back(std::move(item));
            }
            editor.ShowChoiceEditor(items, selected);
            return;
        }
        default: return;
    }
}

std::string CParTypeV::GetSensorUnit() const { return GetInputUnit(); }

std::string CParTypeV::GetInputUnit() const {
    switch (m_inputType) {
        case 0: return LoadString(kStrUnitMilliampere);
        case 1: return LoadString(kStrUnitMillivolt);
        case 2: return LoadString(kStrUnitVolt);
        default: return std::string();
    }
}

std::string CParTypeV::GetOutputUnit() const {
    switch (m_outputType) {
        case 0: return LoadString(kStrUnitMilliampere);
        case 1:
        case 2: return LoadString(kStrUnitVolt);
        default: return std::string();
    }
}

std::string CParTypeV::GetTableTitle(int32_t group, int32_t variant) const {
    return group == kGroupTable && variant == 0 ? LoadString(kStrTableFileTitle) : std::string();
}

// Flags are listed in the fixed order of kBits, joined by ", ". A value with none of these four
// bits shows the normal-status text.
std::string CParTypeV::FormatStatus(uint32_t bits) {
    static constexpr struct {
        uint32_t bit;
        unsigned id;
    } kBits[] = {{kStatusBurnout, kStrStatusBurnout},
                 {kStatusLooptest, kStrStatusLooptest},
                 {kStatusAdError, kStrStatusAdError},
                 {kStatusRomError, kStrStatusRomError}};
    std::string text;
    for (const auto& b : kBits) {
        if ((bits & b.bit) == 0) continue;
        if (!text.empty()) text += ", ";
        text += LoadString(b.id);
    }
    return text.empty() ? LoadString(kStrStatusNormal) : text;
}

std::string CParTypeV::ChoiceText(int32_t baseId, int32_t count, int32_t index) {
    // Indexes outside 0 to count - 1 give empty text, which ends SetupEditor's choice list.
    if (index < 0 || index >= count) return std::string();
    return LoadString(static_cast<unsigned>(baseId + index));
}

std::string CParTypeV::WithUnit(const std::string& text, const std::string& unit) {
    return text + " (" + unit + ")";
}

std::string CParTypeV::GetModelText() const { return IsUniversalType(GetTypeId()) ? "K9U" : m_model; }

#include "ui/framework/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include <filesystem>
#include <map>
#include <vector>

#include "platform/message_format.h"
#include "res/string_ids.h"
#include "ui/framework/message_box.h"

namespace {
CFileDialog::Hook& TheHook() {
    static CFileDialog::Hook hook;
    return hook;
}

std::vector<std::string> SplitBars(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

bool HasExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

// The one owner of the name a chosen path stands for: a leading dot starts a hidden name, not an
// extension, so ".team" becomes ".team.cfg"; blanks that end a typed name are dropped, as Windows
// drops them, so "plant " is plant.cfg. An open takes a file that is there as it was chosen.
std::string ChosenName(const std::string& chosen, const CFileDialog::Request& request) {
    std::error_code error;
    if (request.open && std::filesystem::exists(chosen, error) &&
        !std::filesystem::is_directory(chosen, error))
        return chosen;
    const std::size_t nameStart = chosen.find_last_of('/') + 1;
    const std::size_t lastKept = chosen.find_last_not_of(' ');
    // A name of blanks alone stays as typed.
    const std::string name = lastKept == std::string::npos || lastKept < nameStart
                                 ? chosen
                                 : chosen.substr(0, lastKept + 1);
    if (request.defaultExtension.empty() || HasExtension(name)) return name;
    return name + "." + request.defaultExtension;
}

// The folder of the last file of each kind chosen in this run.
std::map<CFileKind, std::filesystem::path>& LastFolders() {
    static std::map<CFileKind, std::filesystem::path> folders;
    return folders;
}

// The remembered folder while it is still a folder; otherwise the dialog opens as at first use.
std::string StartFolder(CFileKind kind) {
    const auto found = LastFolders().find(kind);
    std::error_code error;
    if (found == LastFolders().end() || !std::filesystem::is_directory(found->second, error)) return {};
    return found->second.string();
}

void RememberFolder(CFileKind kind, const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (!error) LastFolders()[kind] = absolute.parent_path();
}

bool ReplaceConfirmed(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return true;
    const std::string name = std::filesystem::path(path).filename().string();
    return AfxMessageBox(FormatMessageId(kStrReplaceExistingFile, {name}), MB_YESNO | MB_ICONWARNING) ==
           IDYES;
}

std::optional<std::string> AskQt(const CFileDialog::Request& request) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.nameFilters.empty())
        dialog.setNameFilters(QString::fromStdString(request.nameFilters).split(QStringLiteral(";;")));
    if (!request.folder.empty()) dialog.setDirectory(QString::fromStdString(request.folder));
    if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
    // The question about an existing file is ours, asked about the name as it will be written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}
}  // namespace

CFileDialog::CFileDialog(CFileKind kind, bool open, std::string defaultExtension, std::string fileName,
                         unsigned flags, std::string filter)
    : m_kind(kind),
      m_request{open, std::move(defaultExtension), std::move(fileName), flags, ToNameFilters(filter)} {}

void CFileDialog::SetHook(Hook hook) { TheHook() = std::move(hook); }

std::string CFileDialog::ToNameFilters(const std::string& filter) {
    const std::vector<std::string> parts = SplitBars(filter);
    std::string result;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) break;
        std::string patterns = parts[i + 1];
        for (char& c : patterns) {
            if (c == ';') c = ' ';
        }
        std::string entry = parts[i];
        // Qt reads the patterns from the trailing parentheses; add them unless the text ends with them.
        const std::string shown = "(" + patterns + ")";
        if (entry.size() < shown.size() ||
            entry.compare(entry.size() - shown.size(), shown.size(), shown) != 0) {
            entry += " " + shown;
        }
        if (!result.empty()) result += ";;";
        result += entry;
    }
    return result;
}

int CFileDialog::DoModal() {
    for (;;) {
        m_request.folder = StartFolder(m_kind);
        const std::optional<std::string> chosen = TheHook() ? TheHook()(m_request) : AskQt(m_request);
        if (!chosen || chosen->empty()) return IDCANCEL;
        const std::string path = ChosenName(*chosen, m_request);
        // Declining the replacement goes back to the dialog, as the dialog's own question would.
        if (!m_request.open && (m_request.flags & OFN_OVERWRITEPROMPT) && !ReplaceConfirmed(path)) {
            m_request.fileName = *chosen;
            continue;
        }
        m_path = path;
        RememberFolder(m_kind, path);
        return IDOK;
    }
}

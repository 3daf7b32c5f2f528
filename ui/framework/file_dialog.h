#pragma once

#include <functional>
#include <optional>
#include <string>

// Flags of a file dialog, with the values the rest of the program already uses.
enum : unsigned { OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4 };

// The kinds of file whose folders the dialogs remember apart.
enum class CFileKind { kConfiguration, kTable };

// A file open or save dialog. The filter is written as "Description|patterns|...||" (patterns
// separated by ';'); blanks that end a chosen name are dropped and a default extension is appended to
// a name that has none, unless an open was given a file of that name. A dialog opens in the folder of
// the last file of its kind chosen in this run (at first in the working folder). With
// OFN_OVERWRITEPROMPT a save asks before it names an existing file, the name as it will be written.
class CFileDialog {
public:
    CFileDialog(CFileKind kind, bool open, std::string defaultExtension = {}, std::string fileName = {},
                unsigned flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, std::string filter = {});

    // IDOK when a file was chosen, IDCANCEL otherwise.
    int DoModal();
    std::string GetPathName() const { return m_path; }

    // The filter as the name filters of a Qt file dialog.
    static std::string ToNameFilters(const std::string& filter);

    // What tests see instead of a dialog, and answer with a path or nothing (cancel).
    struct Request {
        bool open;
        std::string defaultExtension;
        std::string fileName;
        unsigned flags;
        std::string nameFilters;
        std::string folder = {};  // where the dialog opens; empty: the working folder
    };
    using Hook = std::function<std::optional<std::string>(const Request& request)>;
    static void SetHook(Hook hook);

private:
    CFileKind m_kind;
    Request m_request;
    std::string m_path;
};

/*
 * Keeps the language choice in one function-local state. SetLanguage picks a row of kLanguages and
 * drops any module loaded before. It then loads the row's module from the module directory or the
 * program's folder, makes its resources current, installs Qt's Japanese catalog and stores the row
 * in the profile. LoadJapaneseString keeps its own Japanese module apart from the current one, so
 * it works whatever row is shown. ReleaseLanguageModule drops both modules and the catalog.
 */
#include "ui/common/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/language_module.h"
#include "platform/program_path.h"
#include "platform/resource_module.h"
#include "ui/common/profile_store.h"
#include "ui/framework/message_box.h"

namespace {
struct LanguageRow {
    const char* name;
    const char* module;  // null: the program's own resources
    unsigned locale;
};

// A row's index is the number passed to SetLanguage and stored in the profile.
constexpr LanguageRow kLanguages[] = {
    {"English", nullptr, kLocaleEnglish},
    {"Japanese", "Brimlow_jpn.so", kLocaleJapanese},
};
constexpr int kLanguageCount = static_cast<int>(std::size(kLanguages));

struct LanguageState {
    int current = -1;
    std::optional<unsigned> threadLocale;
    std::optional<std::string> moduleDirectory;
    std::unique_ptr<CLanguageModule> module;
    // The Japanese module for LoadJapaneseString, loaded when first asked.
    std::unique_ptr<CLanguageModule> japanese;
    // Qt's own texts (standard buttons, the file dialog) in the language, when it is not English.
    std::unique_ptr<QTranslator> qtCatalog;
};

LanguageState& State() {
    static LanguageState state;
    return state;
}

std::string ModulePath(const LanguageState& state, const char* module) {
    return (state.moduleDirectory ? *state.moduleDirectory : ProgramDirectory()) + "/" + module;
}
}  // namespace

std::string GetLanguageName(int n) {
    // The unsigned cast makes a negative n fail the same check: -1 becomes the largest unsigned
    // value.
    if (static_cast<unsigned>(n) >= static_cast<unsigned>(kLanguageCount)) return std::string();
    return kLanguages[n].name;
}

unsigned LocaleFromEnvironment() {
    // The first variable set to a non-empty value decides, so LC_ALL=C together with
    // LANG=ja_JP.UTF-8 gives English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return std::string_view(value).substr(0, 2) == "ja" ? kLocaleJapanese : kLocaleEnglish;
    }
    return kLocaleEnglish;
}

unsigned GetThreadLocale() {
    LanguageState& state = State();
    return state.threadLocale ? *state.threadLocale : LocaleFromEnvironment();
}

int GetLanguage() { return State().current; }

int GetShownLanguage() {
    const LanguageState& state = State();
    if (state.current < 0) return state.current;
    // A row whose module is not loaded shows row 0's own resources.
    return kLanguages[state.current].module && !state.module ? 0 : state.current;
}

void SetLanguageModuleDirectory(const std::string& directory) { State().moduleDirectory = directory; }

std::string LoadJapaneseString(unsigned id) {
    LanguageState& state = State();
    // A failed load leaves japanese null, so the next call tries again.
    if (!state.japanese) {
        for (const LanguageRow& row : kLanguages) {
            if (row.locale == kLocaleJapanese)
                state.japanese = CLanguageModule::Load(ModulePath(state, row.module), &OwnResourceModule());
        }
    }
    return state.japanese ? state.japanese->Resources().LoadString(id) : OwnResourceModule().LoadString(id);
}

void ReleaseLanguageModule() {
    // The current resource module is cleared before the module it points into is freed.
    SetCurrentResourceModule(nullptr);
    LanguageState& state = State();
    state.module.reset();
    state.japanese.reset();
    if (state.qtCatalog) QCoreApplication::removeTranslator(state.qtCatalog.get());
    state.qtCatalog.reset();
}

namespace {
void LoadQtCatalog(LanguageState& state, unsigned locale) {
    // Only Japanese gets a Qt catalog, and installing one needs the application object.
    if (locale != kLocaleJapanese || QCoreApplication::instance() == nullptr) return;
    auto catalog = std::make_unique<QTranslator>();
    // Without the catalog installed Qt's texts stay English; the program's own are translated anyway.
    if (!catalog->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(catalog.get());
    state.qtCatalog = std::move(catalog);
}
}  // namespace

void ResetLanguageState() {
    ReleaseLanguageModule();
    LanguageState& state = State();
    state.current = -1;
    state.threadLocale.reset();
}

void SetLanguage(int n) {
    LanguageState& state = State();
    // Takes the last row whose locale matches the thread locale, or row 0 when none does; a
    // Japanese locale gives row 1.
    if (n < 0) {
        n = 0;
        for (int row = 0; row < kLanguageCount; ++row) {
            if (kLanguages[row].locale == GetThreadLocale()) n = row;
        }
    }
    if (n >= kLanguageCount) return;
    state.current = n;
    // Releasing first returns to the own resources even when the new row has no module. It also
    // drops the Japanese module, which LoadJapaneseString loads again on demand.
    ReleaseLanguageModule();
    if (const char* module = kLanguages[n].module) {
        state.module = CLanguageModule::Load(ModulePath(state, module), &OwnResourceModule());
        if (state.module) {
            SetCurrentResourceModule(&state.module->Resources());
            LoadQtCatalog(state, kLanguages[n].locale);
        } else {
            // On failure current still names the row, so GetShownLanguage reports 0.
            AfxMessageBox("Can't load language module", MB_ICONERROR);
        }
    }
    StoreProfileInt("Lang", "Number", n);
    // Set last, so GetThreadLocale reads the environment up to here, the lookup above included.
    state.threadLocale = kLanguages[n].locale;
}

/*
 * Fills two selectors from the stored options and writes the choices back when the sheet applies
 * the page. The constructor builds the form and preselects the stored theme and language, and
 * OnApply() then handles the theme before the language. The two take different paths: a theme is
 * stored and switched to on the spot, while a language is only noted as pending. A selector
 * without a selection leaves its option untouched.
 */
#include "options/GeneralOptionPage.h"

#include "framework/AppOptionKeys.h"
#include "framework/Languages.h"
#include "framework/PromptService.h"
#include "options/OptionComboBox.h"
#include "pellux/AppOptions.h"
#include "pellux/Utils.h"
#include "pellux/VisualThemeManager.h"
#include "resource.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>

CGeneralOptionPage::CGeneralOptionPage(const QString &programFolder, QWidget *parent)
    : QWidget(parent),
      m_comboTheme(OptionComboBox::make(IDC_OPTIONS_THEME, this)),
      m_comboLanguage(OptionComboBox::make(IDC_OPTIONS_LANGUAGE, this))
{
    setObjectName(QString::number(IDD_OPTIONS_GENERAL));
    setWindowTitle(Utils::LoadStringW(IDS_OPTIONS_GENERAL_TITLE));
    auto *form = new QFormLayout(this);
    form->addRow(Utils::LoadStringW(IDS_OPTIONS_THEME), m_comboTheme);
    form->addRow(Utils::LoadStringW(IDS_OPTIONS_LANGUAGE), m_comboLanguage);
    FillThemes();
    FillLanguages(programFolder);
}

void CGeneralOptionPage::FillThemes()
{
    const CVisualThemeManager &themes = CVisualThemeManager::GetInstance();
    QStringList names;
    themes.GetStyles(names);
    m_comboTheme->addItems(names);
    // The option holds the theme's key while the list shows style names, so the key is translated
    // before the search. ApplyTheme() translates the other way.
    OptionComboBox::selectPrefix(m_comboTheme, themes.GetStyleValue(CAppOptions::GetInstance().Get(Opt::kTheme)));
}

void CGeneralOptionPage::FillLanguages(const QString &programFolder)
{
    QStringList languages;
    Languages::GetLanguageList(programFolder, languages);
    // Each language is listed by its own name; the setting keeps its key.
    for (const QString &language : std::as_const(languages))
        m_comboLanguage->addItem(Utils::LoadStringW(Languages::IsKorean(language) ? IDS_LANGUAGE_SELF_KOREAN
                                                                                  : IDS_LANGUAGE_SELF_ENGLISH),
                                 language);
    const QString stored = CAppOptions::GetInstance().Get(Opt::kLanguage);
    // The match ignores letter case. A stored language that is not offered gives index -1, thus an
    // empty current data, and ApplyLanguage() then changes nothing.
    m_comboLanguage->setCurrentIndex(m_comboLanguage->findData(stored, Qt::UserRole, Qt::MatchFixedString));
}

bool CGeneralOptionPage::OnApply()
{
    ApplyTheme();
    ApplyLanguage();
    return true;
}

// A stored theme that the list lacks stays as it is.
void CGeneralOptionPage::ApplyTheme()
{
    if (m_comboTheme->currentIndex() < 0)
        return;
    CVisualThemeManager &themes = CVisualThemeManager::GetInstance();
    const QString key = themes.GetStyleKey(m_comboTheme->currentText());
    CAppOptions::GetInstance().Set(Opt::kTheme, key);
    // Override cursors stack up in Qt, so this one needs its restore at the end; a return added in
    // between would leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    themes.SelectTheme(key);
    // The sheet and the window that opened it show the new theme at once.
    QWidget *sheet = window();
    // repaint() paints before it returns, where update() would only queue the work, so both
    // windows are redrawn while the wait cursor still shows.
    sheet->repaint();
    if (QWidget *owner = sheet->parentWidget())
        owner->window()->repaint();
    QGuiApplication::restoreOverrideCursor();
}

void CGeneralOptionPage::ApplyLanguage()
{
    const QString chosen = m_comboLanguage->currentData().toString();
    CAppOptions &options = CAppOptions::GetInstance();
    if (chosen.isEmpty())
        return;
    // Choosing the current language again takes back a change still pending.
    if (chosen == options.Get(Opt::kLanguage)) {
        options.Set(Opt::kSetLanguage, QString());
        return;
    }
    options.Set(Opt::kSetLanguage, chosen);
    // OnApply() can run more than once on one sheet, for instance when a later page refuses and
    // the user presses OK again. The pending language is written each time, but the message does
    // not come twice in a row for the same choice.
    if (chosen == m_strAnnounced)
        return;
    m_strAnnounced = chosen;
    Prompt::messageBox(Utils::LoadStringW(IDS_LANGUAGE_NEXT_START), IPromptService::Ok, IPromptService::Information);
}

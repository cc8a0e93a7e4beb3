#pragma once

#include "host/IOptionPage.h"

#include <QString>
#include <QWidget>

class QComboBox;

// The options' first page: the visual theme ("App.Theme") and the language
// of the interface. A new language is kept in "App.SetLanguage" and takes
// effect at the next start; "App.Language" is only read here.
class CGeneralOptionPage : public QWidget, public IOptionPage
{
    Q_OBJECT

public:
    // The languages offered are those whose bundle lies in the program folder.
    CGeneralOptionPage(const QString &programFolder, QWidget *parent = nullptr);

    QWidget *GetWidget() override { return this; }
    // Selects the chosen theme (also when unchanged) and repaints the sheet
    // and its owner; tells once per choice that a new language waits for the
    // next start. Never refuses.
    bool OnApply() override;

private:
    void FillThemes();
    void FillLanguages(const QString &programFolder);
    void ApplyTheme();
    void ApplyLanguage();

    QComboBox *m_comboTheme;
    QComboBox *m_comboLanguage;
    QString m_strAnnounced; // the language the message was shown for while the sheet is open
};

#pragma once

#include "framework/PromptService.h"
#include "host/IOptionPage.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QSpinBox;

// The options' project page: the folder of new projects ("App.Directory"),
// the length of the recent-project list ("App.MRU", 0 to 10) and whether the
// most recent project opens at start ("App.OpenRecent") and the size bound
// of the project history ("App.HistoryLimit", bytes, shown in MiB). The
// folder must be an absolute path on a writable file system; the list and
// the flag take effect at the next start.
class CProjectOptionPage : public QWidget, public IOptionPage
{
    Q_OBJECT

public:
    static constexpr int kMaxRecentCount = 10;
    static constexpr int kMaxHistoryMiB = 1024;

    explicit CProjectOptionPage(QWidget *parent = nullptr);

    QWidget *GetWidget() override { return this; }
    // Refuses a count outside 0 to 10 and a folder that fails the drive
    // check, with a message and the focus in the field; then writes nothing.
    bool OnApply() override;

    // The folder picker; the folder it gives ends in exactly one separator.
    void OnBrowse();

private:
    QWidget *makeFolderRow();
    // true: controls to members, false when the count is refused; false:
    // members to controls.
    bool UpdateData(bool saveAndValidate);
    bool refuse(const QString &message, QLineEdit *field, IPromptService::Icon icon);

    int m_nRecentCount;
    int m_bOpenRecent;
    QString m_strDirectory;
    QLineEdit *m_editDirectory;
    QLineEdit *m_editRecentCount;
    QCheckBox *m_checkOpenRecent;
    QSpinBox *m_spinHistoryLimit;
    qint64 m_nHistoryLimit; // bytes: a bound stored in bytes stays unless the field changes
};

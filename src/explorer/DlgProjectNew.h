#pragma once

#include "pellux/DialogBase.h"

#include <QString>

class IModelCatalog;
class QComboBox;
class QLineEdit;

// Names a new project and its first drive, chooses the project folder and the
// drive model and version. An empty or relative folder is taken below the
// user's documents folder. OK closes only when the names and the path pass
// their checks and the project file can be written; the chosen model and
// version are then remembered as options for the next time.
class CDlgProjectNew : public CDialogBase
{
    Q_OBJECT

public:
    explicit CDlgProjectNew(QWidget *parent = nullptr);

    // Read after OK.
    QString GetProjectName() const { return m_strProjectName; }
    // The folder and the project name joined as a path, with the extension.
    QString GetProjectFilePath() const;
    QString GetDriveName() const { return m_strDriveName; }
    QString GetSelectedModel() const { return m_strModel; }
    QString GetSelectedVersion() const { return m_strVersion; }

    IModelCatalog *m_pModelCatalog = nullptr; // not owned: the plug-in's; set before the dialog runs

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    QWidget *makeFields();
    QWidget *makeFolderRow();
    QWidget *makeButtons();

    // true: controls to members; false: members to controls.
    void UpdateData(bool saveAndValidate);
    void FillModelList();
    void FillVersionList(const QString &model);
    void OnModelChanged();
    void OnBrowse();
    // Each returns false after it showed why the dialog stays open.
    bool checkNames();
    bool checkName(unsigned label, const QString &name, QLineEdit *field);
    bool checkPath();
    // Shows the message and puts the focus back into the field.
    bool refuse(const QString &message, QLineEdit *field);
    static void focusField(QLineEdit *field);

    QComboBox *m_comboModel;
    QComboBox *m_comboVersion;
    QString m_strProjectName;
    QString m_strDriveName;
    QString m_strDirectory;
    QString m_strModel;
    QString m_strVersion;
    QLineEdit *m_pProjectName;
    QLineEdit *m_pDriveName;
    QLineEdit *m_pDirectory;
};

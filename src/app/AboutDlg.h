#pragma once

#include "pellux/DialogBase.h"

#include <functional>

class QLabel;
class QPushButton;

// The About box: build date, version, the maker's home page and a support
// link. Its picture also hides the way into the maker access dialog: the
// eleventh release in a row inside the picture opens it.
class CAboutDlg : public CDialogBase
{
    Q_OBJECT

public:
    static constexpr int kClicksToOpen = 10; // opens when the count exceeds this

    // openMakerAccess runs the maker access dialog modally.
    explicit CAboutDlg(std::function<void()> openMakerAccess, QWidget *parent = nullptr);

    // String 1137, a colon and a blank, then the build date as the compiler
    // writes it ("Dec  8 2026").
    static QString BuildLine();
    // "Version" and the program's version from the build.
    static QString VersionLine();
    static QString HomepageAddress();
    // Releases in a row inside the picture, shared by every About box of the run.
    static int ClickCount() { return s_nClickCount; }

protected:
    void OnInitDialog() override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *addLabel(int controlId, const QString &text);
    void OnSystemLink(const QString &address);

    static int s_nClickCount;

    std::function<void()> m_openMakerAccess;
    QString m_strBuildLine;
    QLabel *m_pPicture;
    QPushButton *m_btnHomepage;
};

#pragma once

#include "host/IOptionPage.h"

#include <QDialog>
#include <QList>
#include <QSet>

class QListWidget;
class QStackedWidget;

// The options dialog: a list of pages on the left, the chosen page on the
// right under an empty header band, OK and Cancel. OK hands every page that
// was shown its apply step, in page order; a page that refuses keeps the
// sheet open on itself, and only when all took their values does it close.
class COptionsPropSheet : public QDialog
{
    Q_OBJECT

public:
    COptionsPropSheet(QWidget *parent, int firstPage = 0);

    // The page's widget becomes a child of the sheet; pages keep the order
    // in which they are added.
    void AddPage(IOptionPage *page);
    int GetPageCount() const { return int(m_pages.size()); }
    IOptionPage *GetPage(int index) const { return m_pages.value(index); }
    int GetActiveIndex() const;
    void SetActivePage(int index);
    // The band above the pages; it stays empty.
    QWidget *GetHeader() const { return m_pHeader; }

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void markShown(int index);

    int m_firstPage;
    QWidget *m_pHeader;
    QListWidget *m_pNavigation;
    QStackedWidget *m_pPages;
    QList<IOptionPage *> m_pages; // not owned: each lives with its widget, the sheet's child
    QSet<int> m_shown;
};

// Runs the options with the general and project pages first, then the
// plug-ins' pages in the order given; 1 when closed with OK. The languages
// offered are those whose bundle lies in the program folder.
int RunOptionsSheet(QWidget *parent, const QString &programFolder, const QList<OptionPageFactory> &pluginPages);

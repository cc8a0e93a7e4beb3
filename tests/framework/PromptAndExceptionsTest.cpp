/*
 * Checks two separate parts: the scripted prompt service, which is put behind Prompt by install
 * and answers from queues, and the exception classes, whose message texts are built from a cause
 * and a file name.
 */
#include "framework/Exceptions.h"
#include "framework/PromptService.h"
#include "framework/ScriptedPromptService.h"

#include "support/QtPrinters.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace {
TEST(ScriptedPromptServiceTest, RecordsAndAnswersFromTheQueueThenNoAndCancel)
{
    CScriptedPromptService prompts;
    Prompt::install(&prompts);
    // One answer and one path are queued. The first message box uses up Yes, so the YesNo box
    // falls back to No and the box without a button argument gives Ok. The second file request
    // finds no path left and returns an empty string.
    prompts.queueAnswer(IPromptService::IdYes);
    prompts.queuePath(QStringLiteral("/tmp/a.vmproj"));
    EXPECT_EQ(Prompt::messageBox(QStringLiteral("Save?"), IPromptService::YesNoCancel), IPromptService::IdYes);
    EXPECT_EQ(Prompt::messageBox(QStringLiteral("Again?"), IPromptService::YesNo), IPromptService::IdNo);
    EXPECT_EQ(Prompt::messageBox(QStringLiteral("Done.")), IPromptService::IdOk);
    EXPECT_EQ(Prompt::service().openFileName(QStringLiteral("Open"), {}, {}), QStringLiteral("/tmp/a.vmproj"));
    EXPECT_TRUE(Prompt::service().saveFileName(QStringLiteral("Save As"), {}, {}, {}).isEmpty());
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{QStringLiteral("Save?"), QStringLiteral("Again?"), QStringLiteral("Done.")}));
    // Three message boxes and two file requests make five.
    EXPECT_EQ(prompts.shown().size(), 5);
    // The service is a local object, so it has to be taken out before it goes out of scope. The
    // checks above are EXPECT, so a failed one still reaches this line.
    Prompt::install(nullptr);
}

struct ErrnoCase
{
    int error;
    CFileException::Cause cause;
    const char *text;
};

TEST(ExceptionsTest, FileExceptionTextNamesTheFileForEachCause)
{
    // EXDEV has no cause of its own here and ends as genericException, yet m_lOsError must still
    // hold the original number.
    const ErrnoCase cases[] = {
        {ENOENT, CFileException::fileNotFound, "/p/a.vmproj was not found."},
        {EACCES, CFileException::accessDenied, "Access to /p/a.vmproj was denied."},
        {EWOULDBLOCK, CFileException::sharingViolation, "A sharing violation occurred while accessing /p/a.vmproj."},
        {ENOSPC, CFileException::diskFull, "Disk full while accessing /p/a.vmproj."},
        {EXDEV, CFileException::genericException, "An unknown error occurred while accessing /p/a.vmproj."},
    };
    for (const ErrnoCase &c : cases) {
        try {
            CFileException::ThrowOsError(c.error, QStringLiteral("/p/a.vmproj"));
            // Reached if ThrowOsError returns; FAIL leaves the whole test, so later cases do not
            // run.
            FAIL() << "no exception for errno " << c.error;
        } catch (const CFileException &e) {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_lOsError, c.error);
            EXPECT_EQ(e.GetErrorMessage(), QString::fromUtf8(c.text));
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

TEST(ExceptionsTest, ArchiveAndMemoryExceptionsHaveTexts)
{
    EXPECT_EQ(CArchiveException(CArchiveException::endOfFile, QStringLiteral("x.vmproj")).GetErrorMessage(),
              QStringLiteral("An attempt was made to access x.vmproj past its end."));
    // Without a file name the text speaks of an unnamed file.
    EXPECT_EQ(CArchiveException(CArchiveException::badSchema).GetErrorMessage(),
              QStringLiteral("An unnamed file contains an incorrect schema."));
    EXPECT_EQ(CMemoryException().GetErrorMessage(), QStringLiteral("Out of memory."));
    EXPECT_FALSE(CInvalidArgException().GetErrorMessage().isEmpty());
}
} // namespace

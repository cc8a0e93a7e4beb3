#pragma once

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

// Runs the work on the modal dialog of type T that the next modal loop shows,
// as a user would work it; a test failure when none of that type shows.
template<class T> void onModal(std::function<void(T *)> work)
{
    QTimer::singleShot(0, [work = std::move(work)] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        work(dialog);
    });
}

#pragma once

#include "link/DriveTransfer.h"
#include "model/DriveModel.h"

#include <QString>

#include <gtest/gtest.h>

// The value of the model's parameter with that code, as the link reads and
// writes it; a test failure when the model has no such parameter.
inline LinkValue LinkValueOf(const CDriveModel &model, const QString &code, int value)
{
    for (const ParameterGroupInfo &group : model.GetGroups()) {
        if (const ParameterInfo *parameter = group.FindParameter(code))
            return {group.name.en, parameter, value};
    }
    ADD_FAILURE() << "no parameter " << code.toStdString();
    return {};
}

/*
 * A plain record that handlers append in IObjectHandler::GetObjectList; its texts have no setters,
 * so changing one means assigning a whole new object.
 */
#pragma once

#include "pellux/PelluxExport.h"

#include <QString>

// An object that may be added below an item, as the add-object list shows it.
class PELLUX_EXPORT CObjectProperty
{
public:
    CObjectProperty() = default;
    // The arguments share one type, so a swapped pair still compiles; keep to the order object,
    // category, description, handler key.
    CObjectProperty(const QString &object, const QString &category, const QString &description,
                    const QString &handlerKey)
        : m_strObject(object), m_strCategory(category), m_strDescription(description), m_strHandlerKey(handlerKey)
    {
    }

    QString GetObject() const { return m_strObject; }
    QString GetCategory() const { return m_strCategory; }
    QString GetDescription() const { return m_strDescription; }
    QString GetHandlerKey() const { return m_strHandlerKey; }

private:
    QString m_strObject;
    QString m_strCategory;
    QString m_strDescription;
    QString m_strHandlerKey;
};

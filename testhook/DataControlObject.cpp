/*
 * Keeps one QObject per data control among its form's direct children; the getters read through a
 * reference, so the control must outlive the object.
 */
#include "testhook/DataControlObject.h"

#include "data/DataControl.h"

DataControlObject::DataControlObject(DataControl& data, QObject& form)
    : QObject(&form), data_(data) {
    setObjectName(data.Name);
}

DataControlObject& DataControlObject::of(DataControl& data, QObject& form) {
    for (DataControlObject* made :
         form.findChildren<DataControlObject*>(Qt::FindDirectChildrenOnly)) {
        // Compared by address: controls sharing a name still get separate objects.
        if (&made->data_ == &data) {
            return *made;
        }
    }
    return *new DataControlObject(data, form);
}

QString DataControlObject::DatabaseName() const {
    return data_.DatabaseName;
}

QString DataControlObject::RecordSource() const {
    return data_.RecordSource;
}

bool DataControlObject::Exclusive() const {
    return data_.Exclusive;
}

bool DataControlObject::ReadOnly() const {
    return data_.ReadOnly;
}

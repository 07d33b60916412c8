#pragma once

#include <QObject>
#include <QString>

class DataControl;

// A data control as the hook library sees it. Data controls are no QObjects,
// so the walk hands over this stand-in, named as the data control and reading
// its properties as they are now. It belongs to the data control's form and
// goes with it.
class DataControlObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ DatabaseName)
    Q_PROPERTY(QString RecordSource READ RecordSource)
    Q_PROPERTY(bool Exclusive READ Exclusive)
    Q_PROPERTY(bool ReadOnly READ ReadOnly)
public:
    // The stand-in of data on form, made on first use.
    static DataControlObject& of(DataControl& data, QObject& form);

    QString DatabaseName() const;
    QString RecordSource() const;
    bool Exclusive() const;
    bool ReadOnly() const;

private:
    DataControlObject(DataControl& data, QObject& form);

    DataControl& data_;
};

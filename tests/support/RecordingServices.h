#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "ui/Services.h"

// The services of a test: message boxes are recorded and answered with OK at
// once, beeps are counted, the date is fixed, random numbers come from a seeded
// generator, End is recorded and the settings store is a map.
class RecordingServices : public Services {
public:
    struct Message {
        QString text;
        int style = 0;
        QString title;
    };

    // Installs a fresh recorder as the services in use and returns it.
    static RecordingServices& install();

    int MsgBox(const QString& text, int style, const QString& title) override;
    void Beep() override { ++beeps; }
    QDate Today() override { return today; }
    void Randomize() override;
    double Rnd() override;
    void DoEvents() override;
    void End(int status) override;
    bool Ended() const override { return ended; }
    int ExitStatus() const override { return exitStatus; }
    QString GetSetting(const QString& application, const QString& section,
                       const QString& key) override;

    void setSetting(const QString& application, const QString& section, const QString& key,
                    const QString& value);
    // Seeds the generator (Randomize seeds it with the same value again).
    void seed(unsigned value);

    std::vector<Message> messages;
    int beeps = 0;
    QDate today{2024, 6, 15};
    int doEvents = 0;
    int randomizes = 0;
    bool ended = false;
    int exitStatus = 0;

private:
    unsigned seed_ = 1;
    std::mt19937 random_{1};
    std::map<std::tuple<QString, QString, QString>, QString> settings_;
};

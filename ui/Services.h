#pragma once

#include <memory>
#include <random>

#include <QDate>
#include <QDateTime>
#include <QString>

// Message box styles the forms pass (Win32 MessageBox flags).
constexpr int MB_OK = 0x00;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;
// What a message box answers.
constexpr int IDOK = 1;

// What the forms ask of their surroundings: message boxes, the bell, the date,
// random numbers, letting pending events run, ending the program, the settings
// store and the file system. The program installs the Qt implementation; tests
// install a recording one, so nothing waits on a modal window or the real clock.
class Services {
public:
    virtual ~Services();

    // Shows text with a style of MB_* flags and a title ("" for the program's
    // name); returns the button pressed (IDOK for the OK-only styles).
    virtual int MsgBox(const QString& text, int style, const QString& title) = 0;
    virtual void Beep() = 0;
    virtual QDate Today() = 0;
    // Seeds the random numbers from the clock.
    virtual void Randomize() = 0;
    // The next random number in [0, 1).
    virtual double Rnd() = 0;
    // Lets the events queued so far run (repaints, clicks, timer ticks).
    virtual void DoEvents() = 0;
    // Ends the program with an exit status, without Unload handlers. Returns to
    // the caller, which must stop at once; the event loop is left afterwards.
    virtual void End(int status = 0) = 0;
    // Whether End has been asked for, and with which status.
    virtual bool Ended() const = 0;
    virtual int ExitStatus() const = 0;

    // Text stored under application, section and key; "" when absent.
    virtual QString GetSetting(const QString& application, const QString& section,
                               const QString& key) = 0;
    // The file name of path when such a file exists, "" otherwise.
    virtual QString Dir(const QString& path);
    // Time stamp of the file at path; throws std::runtime_error when it is missing.
    virtual QDateTime FileDateTime(const QString& path);

protected:
    // A number in [0, 1) from the generator; never 1, which the standard
    // distribution can round to.
    static double unitInterval(std::mt19937& generator);
};

// The services in use; the Qt ones until others are installed.
Services& services();
// Replaces the services in use (tests install RecordingServices).
void installServices(std::unique_ptr<Services> replacement);

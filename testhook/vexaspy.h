#pragma once

#include <cstdint>

#include "ui/Form.h"

class Timer;

// The hidden spy form: hands its window to the test tool's hook library, runs
// the registration walk when the hook asks for it with a double-click on that
// window, and ends the program once it has been the only loaded form for two
// ticks in a row. Loaded, never shown.
class vexaspy : public Form {
    Q_OBJECT
public:
    design::FormDesign design() override;

    void Form_Load() override;
    void Form_Unload() override;
    void Form_DblClick() override;
    void Timer1_Timer();

    // The window handle the hook library was given.
    std::int32_t windowHandle();

    Timer* Timer1 = nullptr;
    bool seen_alone = false;

protected:
#ifdef _WIN32
    // The hook's double-click arrives as a window message; taken here, before
    // Qt would drop it for a window that an open modal box blocks.
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif
};

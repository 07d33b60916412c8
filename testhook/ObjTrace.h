/*
 * The entry points an outside GUI test tool's hook library exports for this
 * program: libobjtrace.so (objtrace.dll on Windows), found in the folder the
 * program was built to look in (the system folder on Windows). The program
 * loads the library by that full path and calls:
 *
 *   ObjTracePassWnd             once, when the hidden spy form "vexaspy" loads:
 *                               non-zero accepts the window and means the hook is
 *                               ready; zero leaves the hook off.
 *   ObjTraceAddVexaObj          for each loaded form (controlCount: its number of
 *                               controls, menu items and controls in frames
 *                               included), then for each of its controls (form:
 *                               the form; controlCount: 0). Zero for a form skips
 *                               its controls; zero for a control skips the
 *                               controls it contains.
 *   ObjTraceAddVexaConstituent  for each control contained in another control;
 *                               zero skips its own contained controls.
 *   ObjTraceRefreshFinish       once after each walk; its result is not read.
 *
 * Only zero and non-zero results are told apart.
 *
 * Objects come as the address of a variable that holds the object's QObject*;
 * the variable lives for the call only, the object until its form is unloaded
 * (watch it with QPointer or QObject::destroyed). Names, classes and properties
 * are read through Qt's meta-object system: objectName() is the design name
 * ("CustomerInformation", "tf_first_name", "mnu_exit"). Every call comes on the
 * program's user-interface thread.
 *
 * The window is the spy form's native window id as a 32-bit value (on Windows
 * its HWND, sign-extended back to a pointer; elsewhere QWidget::find takes it).
 * To ask for a fresh walk, send the window a double-click: a WM_LBUTTONDBLCLK
 * message on Windows, elsewhere a QEvent::MouseButtonDblClick QMouseEvent posted
 * to the widget. The request works while a modal message box is open; the walk
 * then runs on the program's thread, inside that event.
 */
#ifndef THORNVALE_OBJTRACE_H
#define THORNVALE_OBJTRACE_H

#include <stdint.h>

#ifdef __cplusplus
class QObject;
typedef QObject ObjTraceObject;
#define OBJTRACE_EXTERN_C extern "C"
#else
typedef struct ObjTraceObject ObjTraceObject;
#define OBJTRACE_EXTERN_C
#endif

#if defined(_WIN32)
#define OBJTRACE_CALL __stdcall
#ifdef OBJTRACE_BUILDING_LIBRARY
#define OBJTRACE_API OBJTRACE_EXTERN_C __declspec(dllexport)
#else
#define OBJTRACE_API OBJTRACE_EXTERN_C __declspec(dllimport)
#endif
#else
#define OBJTRACE_CALL
#define OBJTRACE_API OBJTRACE_EXTERN_C __attribute__((visibility("default")))
#endif

OBJTRACE_API int16_t OBJTRACE_CALL ObjTracePassWnd(int32_t window);
OBJTRACE_API int16_t OBJTRACE_CALL ObjTraceAddVexaObj(ObjTraceObject* const* object,
                                                      ObjTraceObject* const* form,
                                                      int32_t controlCount);
OBJTRACE_API int16_t OBJTRACE_CALL ObjTraceAddVexaConstituent(ObjTraceObject* const* constituent,
                                                              ObjTraceObject* const* form,
                                                              ObjTraceObject* const* container,
                                                              int32_t reserved);
OBJTRACE_API int16_t OBJTRACE_CALL ObjTraceRefreshFinish(void);

/* The same entry points as the program looks them up. */
typedef int16_t(OBJTRACE_CALL* ObjTracePassWndFunction)(int32_t);
typedef int16_t(OBJTRACE_CALL* ObjTraceAddVexaObjFunction)(ObjTraceObject* const*,
                                                           ObjTraceObject* const*, int32_t);
typedef int16_t(OBJTRACE_CALL* ObjTraceAddVexaConstituentFunction)(ObjTraceObject* const*,
                                                                   ObjTraceObject* const*,
                                                                   ObjTraceObject* const*, int32_t);
typedef int16_t(OBJTRACE_CALL* ObjTraceRefreshFinishFunction)(void);

#endif

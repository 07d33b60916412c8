#include "app/About.h"

#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/Label.h"
#include "ui/MainWindow.h"
#include "ui/PictureBox.h"
#include "ui/Twips.h"

namespace {

constexpr std::uint32_t kLightGrey = 0x00C0C0C0;

}  // namespace

design::FormDesign About::design() {
    using namespace design;
    const BackColor lightGrey{kLightGrey};
    // clang-format off
    return {
        // name     kind                caption   left   top  width height  properties
        {"About",   FormKind::MdiChild, "About",  4380, 2505, 3165, 2805,  {lightGrey, FixedDialog, NoMinMax}},
        {
            //      member / name                      caption           left   top  width height  properties
            control(OLV_Picture, "OLV_Picture",        "",                 75,   75, 3015,  915, {lightGrey, NoBorder, Picture{kBuiltInBanner}}),
            control(st_company, "st_company",          "Thornvale",        75, 1125, 2940,  240, {Centred, lightGrey}),
            control(st_department, "st_department",    "(order entry)",    75, 1350, 2940,  240, {Centred, lightGrey}),
            control(st_version, "st_version",          "Version 1.0",      75, 1875, 2940,  240, {Centred, lightGrey}),
            control(pb_ok, "pb_ok",                    "&OK",             975, 2325, 1140,  315, {lightGrey, Default, on::Click(&About::pb_ok_Click)}),
        }};
    // clang-format on
}

// Centred on the main window's outer size, inside its client area.
void About::Form_Load() {
    const MainWindow& main = forms.mainWindow();
    setLeft(twips::centred(main.Width(), Width()));
    setTop(twips::centred(main.Height(), Height()));
    ZOrder();
}

void About::Form_Deactivate() {
    ZOrder();
}

void About::Form_LostFocus() {
    ZOrder();
}

void About::pb_ok_Click() {
    Unload();
}

#pragma once

#include "ui/Form.h"

class Button;
class Label;
class PictureBox;

// The about box with the company banner; also the splash while start-up opens
// the database. It keeps itself in front of the other task forms.
class About : public Form {
    Q_OBJECT
public:
    design::FormDesign design() override;

    void Form_Load() override;
    void Form_Deactivate() override;
    void Form_LostFocus() override;
    void pb_ok_Click();

    PictureBox* OLV_Picture = nullptr;
    Label* st_company = nullptr;
    Label* st_department = nullptr;
    Label* st_version = nullptr;
    Button* pb_ok = nullptr;
};

#pragma once

class Label;
class TextBox;

// The header of the order-item and place order forms: whose order it is and its number.
struct OrderHeader {
    Label* st_name = nullptr;
    TextBox* tf_name = nullptr;
    Label* st_customer_number = nullptr;
    TextBox* tf_customer_number = nullptr;
    Label* st_order_number = nullptr;
    TextBox* tf_order_number = nullptr;

    // The customer of another header: the name and the customer number.
    void showCustomerOf(const OrderHeader& other);
};

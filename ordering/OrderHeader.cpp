/*
 * Copies the shown customer between headers; the order number stays untouched.
 */
#include "ordering/OrderHeader.h"

#include "ui/TextBox.h"

void OrderHeader::showCustomerOf(const OrderHeader& other) {
    tf_name->setText(other.tf_name->Text());
    tf_customer_number->setText(other.tf_customer_number->Text());
}

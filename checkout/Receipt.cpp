/*
 * Gathers the customer's receipt from the controls of the checkout form, not from the order file.
 * The head fields come first, then a row for each grid row, the totals and the payment. The form
 * must therefore still hold its lines, totals and card number when this runs.
 */
#include "checkout/Receipt.h"

#include "checkout/CardDigits.h"
#include "checkout/PlaceOrder.h"
#include "money/Module1.h"
#include "ui/ComboBox.h"
#include "ui/Grid.h"
#include "ui/TextBox.h"

namespace {

// These numbers must match the columns in which the form's grid keeps the fields; column 0 is not
// printed.
enum GridColumn { kPartNo = 1, kItemName, kQuantity, kUnitPrice };

// The grid's plain unit price ("12.5") as the receipt's money ("$ 12.50").
QString money(const QString& amount) {
    return Module1::Currency::fromText(amount).text();
}

void addLines(PrintedDocument& paper, const Grid& grid) {
    using Align = PrintedDocument::Align;
    paper.addTable({{QStringLiteral("Part No."), Align::Centre},
                    {QStringLiteral("Item Name"), Align::Left},
                    {QStringLiteral("Qty."), Align::Centre},
                    {QStringLiteral("Unit Price"), Align::Right},
                    {QStringLiteral("Amount"), Align::Right}});
    // Row 0 holds the captions, so printing starts at row 1.
    for (int row = 1; row < grid.Rows(); ++row) {
        // The plain text of the price goes into the multiplication; only the printed copy gets the
        // money format. The amount is worked out here, since it is not read from the grid.
        const QString unitPrice = grid.TextMatrix(row, kUnitPrice);
        const QString quantity = grid.TextMatrix(row, kQuantity);
        paper.addRow({grid.TextMatrix(row, kPartNo), grid.TextMatrix(row, kItemName), quantity,
                      money(unitPrice), Module1::MultiplyMoney(unitPrice, quantity)});
    }
}

}  // namespace

PrintedDocument receipt(const PlaceOrder& form, const QDate& printed) {
    const QString order = form.tf_order_number->Text();
    PrintedDocument paper(QStringLiteral("Receipt"), QStringLiteral("receipt-") + order);
    paper.addField(QStringLiteral("Order #:"), order);
    paper.addField(QStringLiteral("Customer:"),
                   QStringLiteral("%1 (%2)").arg(form.tf_name->Text().trimmed(),
                                                 form.tf_customer_number->Text()));
    paper.addField(QStringLiteral("Date:"), printed.toString(Qt::ISODate));
    addLines(paper, *form.search_grid);
    // The totals are copied as the form shows them, not added up from the amounts above, so paper
    // and screen agree.
    paper.addTotal(QStringLiteral("Product Total:"), form.tf_product_total->Text());
    paper.addTotal(QStringLiteral("Tax:"), form.tf_tax->Text());
    paper.addTotal(QStringLiteral("S/H:"), form.tf_shipping_and_handling->Text());
    paper.addTotal(QStringLiteral("Total Cost:"), form.tf_total_cost->Text());
    paper.addField(QStringLiteral("Payment Type:"), form.cb_payment_type->Text());
    // The box holds the full number; it must pass through lastFourDigits before it reaches the
    // paper.
    paper.addField(QStringLiteral("Card Number:"),
                   QStringLiteral("ending in ") + lastFourDigits(form.tf_card_number->Text()));
    paper.addField(QStringLiteral("Confirmation:"), form.tf_confirmation->Text());
    paper.addNote(QStringLiteral("Thank you for your order."));
    return paper;
}

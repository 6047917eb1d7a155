/*
 * Holds the one set of form window services the program shares, and builds from a declaration the
 * function that words a row by its kind.
 */
#include "entry_screen_services/FormWindowDecl.h"

namespace pd {

FormWindowServices& formWindowServices() {
    static FormWindowServices services;
    return services;
}

RowKeyWords formKindWords(const FormWindowDecl& decl) {
    if (decl.kindColumn.isEmpty()) return {};
    QString caption = decl.kindCaption;
    if (caption.startsWith(QLatin1String("Select "))) caption = caption.mid(7);
    // The captures are copies, so the function can outlive decl. Caption "Select TAX Type" with
    // kind text "District" gives "TAX Type District"; another column, an empty value or an
    // unlisted kind gives nullopt.
    return [column = decl.kindColumn, caption, kinds = decl.kinds](db::Connection&, const QString& named,
                                                                   const Variant& value,
                                                                   const RowValues&) -> std::optional<QString> {
        if (named.compare(column, Qt::CaseInsensitive) != 0) return std::nullopt;
        for (const FormWindowDecl::RowKind& k : kinds)
            if (!value.isNull() && !value.isEmpty() && value.toLong() == k.value)
                return (caption.isEmpty() ? QString() : caption + QLatin1Char(' ')) + k.text;
        return std::nullopt;
    };
}

}  // namespace pd

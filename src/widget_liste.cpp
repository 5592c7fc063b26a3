// The three selection lists of the main window and their reactions.
#include "widget.h"

#include "selectionlist.h"
#include "ui_widget.h"

using namespace kelvaro;

// Connects three combo boxes to their stored lists through selection_list, one liste descriptor
// per box. Each load method asks its two getters for the entries and for the last entry, then
// passes both to fill. The last entry is optional, so it may be absent. Nothing is cached in the
// widget: every load reads again.
QStringList Widget::get_provinces() { return selection_list::readEntries(this, liste::province()); }
std::optional<QString> Widget::get_last_province() { return selection_list::readLastEntry(this, liste::province()); }
void Widget::load_provinces()
{
    const QStringList entries = get_provinces();
    // The combo box and the descriptor behind the getters must belong to the same list; the load
    // methods differ only in that pairing.
    selection_list::fill(ui->comboBox_Prov, entries, get_last_province());
}

QStringList Widget::get_tipovetro() { return selection_list::readEntries(this, liste::tipoVetro()); }
std::optional<QString> Widget::get_last_tipovetro() { return selection_list::readLastEntry(this, liste::tipoVetro()); }
void Widget::load_tipovetro()
{
    const QStringList entries = get_tipovetro();
    selection_list::fill(ui->comboBox_tipovetro, entries, get_last_tipovetro());
}

QStringList Widget::get_esposizione() { return selection_list::readEntries(this, liste::esposizione()); }
std::optional<QString> Widget::get_last_esposizione() { return selection_list::readLastEntry(this, liste::esposizione()); }
void Widget::load_esposizione()
{
    const QStringList entries = get_esposizione();
    selection_list::fill(ui->comboBox_esposizionesupvetr, entries, get_last_esposizione());
}

void Widget::on_combobox_selectPROV(int) {}
void Widget::on_combobox_selecttipovetro(int) {}
void Widget::on_combobox_selectesposizione(int) {}

/*
 * Provides the Greek strings for gameplay messages, data consent, rating and shop through the
 * virtual accessors of LanguageTexts. A call picks a fixed literal and returns a view of it, with
 * no lookup, no stored state and no dependence on earlier calls. The letters are written directly
 * in the source, so the compiler has to read the file in the encoding it was saved in, or the text
 * comes out garbled.
 */
#pragma once

#include "game/i18n/language_texts.h"

namespace RolvexGame::Localization {

// Greek.
class LanguageTexts_el final : public LanguageTexts {
public:
    std::string_view hold_to_play_key() const override { return "ΚΡΑΤΗΣΕ ΠΑΤΗΜΕΝΟ\nΓΙΑ ΝΑ ΠΑΙΞΕΙΣ"; }
    // Greek letters take two bytes each in UTF-8, so these seven letters have a size() of 14.
    // Buffers and width limits based on the English length would be too small.
    std::string_view level_key() const override { return "ΕΠΙΠΕΔΟ"; }
    std::string_view bonus_level_key() const override { return "ΕΠΙΠΕΔΟ ΜΠΟΝΟΥΣ"; }
    std::string_view completed_key() const override { return "ΟΛΟΚΛΗΡΩΘΗΚΕ"; }
    // The semicolon is the Greek question mark, not a stray separator, and must stay.
    // rate_title_key() uses it the same way.
    std::string_view continue_key() const override { return "ΣΥΝΕΧΕΙΑ;"; }
    std::string_view restart_key() const override { return "ΠΑΤΗΣΕ ΓΙΑ ΕΠΑΝΕΚΚΙΝΗΣΗ"; }
    std::string_view level_completed_key() const override { return "ΕΠΙΠΕΔΟ {0} ΟΛΟΚΛΗΡΩΘΗΚΕ"; }
    std::string_view claim_key() const override { return "ΠΑΡΑΛΑΒΗ"; }
    std::string_view reward_key() const override { return "ΑΝΤΑΜΟΙΒΗ"; }
    std::string_view gdpr_title_key() const override { return "{0} GDPR"; }
    // The neuter article "το" stands before {0}, so the inserted name is treated as neuter
    // whatever it is.
    std::string_view gdpr_body_key() const override {
        return "Χρησιμοποιώντας το {0}, αποδέχεσαι τους Όρους Χρήσης και την Πολιτική Απορρήτου. "
               "Με την παρούσα μας δίνεις τη συγκατάθεσή σου για την επεξεργασία των προσωπικών "
               "σου δεδομένων σύμφωνα με την Πολιτική Απορρήτου, συμπεριλαμβανομένης της παροχής "
               "τους στους συνεργάτες μας, όπως η IronSource και οι συνεργάτες της, για την "
               "προβολή διαφημίσεων βάσει ενδιαφερόντων.";
    }
    std::string_view gdpr_footer_key() const override {
        return "Με την αποδοχή επιβεβαιώνεις ότι είσαι άνω των 16 ετών. Μπορείς να ανακαλέσεις "
               "τη συγκατάθεσή σου ανά πάσα στιγμή από τις Ρυθμίσεις του παιχνιδιού.";
    }
    std::string_view gdpr_accept_button_key() const override { return "ΑΠΟΔΕΧΟΜΑΙ"; }
    std::string_view gdpr_ok_button_key() const override { return "OK"; }
    // The label is in the nominative, whereas the body has the accusative "Όρους Χρήσης". A search
    // for the label inside the body therefore fails, although "Πολιτική Απορρήτου" is found.
    std::string_view gdpr_terms_key() const override { return "Όροι Χρήσης"; }
    std::string_view gdpr_privacy_key() const override { return "Πολιτική Απορρήτου"; }
    std::string_view rate_title_key() const override { return "Σου αρέσει το παιχνίδι; Βαθμολόγησέ μας!"; }
    std::string_view rate_button_key() const override { return "ΒΑΘΜΟΛΟΓΗΣΕ"; }
    std::string_view rate_later_key() const override { return "ΑΡΓΟΤΕΡΑ"; }
    std::string_view shop_common_key() const override { return "ΚΟΙΝΕΣ"; }
    std::string_view shop_rare_key() const override { return "ΣΠΑΝΙΕΣ"; }
    std::string_view shop_secret_key() const override { return "ΜΥΣΤΙΚΕΣ"; }
    std::string_view shop_coming_soon_key() const override { return "ΕΡΧΕΤΑΙ ΣΥΝΤΟΜΑ"; }
};

} // namespace RolvexGame::Localization

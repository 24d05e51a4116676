/*
 * Supplies the exit panel's texts in Arabic, English and French. exitText picks from a constant
 * table, while loadingMessage builds its sentence from byte counts and, for Arabic, passes the
 * whole of it through arabicIndicDigits.
 */
#include "shell/exit_messages.h"

#include <array>

namespace tt {

namespace {

struct Texts {
    const char* ar;
    const char* en;
    const char* fr;
};

// The enum's value is the row index, so the rows must keep the order of ExitText.
const Texts& textsOf(ExitText text) {
    static const std::array<Texts, 4> all = {{
        {"اضغط على زر السهم لتحميل الصورة.", exit_messages::Prompt,
         "Touchez la flèche pour charger l’image."},
        {"تعذّر تحميل الصورة. ربما يكون الخادم مشغولًا. حاول مرة أخرى.", exit_messages::LoadError,
         "L’image n’a pas pu être chargée. Le serveur est peut-être occupé. Actualisez et réessayez."},
        {"بدأ التحميل...", exit_messages::LoadingStarts, "Le chargement commence..."},
        {"تطبيقات أخرى", exit_messages::PlacedLink, "Autres jeux"},
    }};
    return all[static_cast<std::size_t>(text)];
}

}  // namespace

std::string exitText(ExitText text, int language) {
    const Texts& t = textsOf(text);
    return language == 1 ? t.ar : language == 3 ? t.fr : t.en;
}

std::string loadingMessage(std::int64_t loaded, std::int64_t total, int language) {
    // 1536 bytes read as 1.
    const auto kb = [](std::int64_t bytes) { return std::to_string(bytes > 0 ? bytes / 1024 : 0); };
    if (language == 1)
        return arabicIndicDigits("جارٍ التحميل: " + kb(loaded) + " كيلوبايت من " + kb(total) + " كيلوبايت.");
    if (language == 3) return "Chargement\u00A0: " + kb(loaded) + "\u00A0Ko sur " + kb(total) + "\u00A0Ko.";
    return "Loading: " + kb(loaded) + " KB of " + kb(total) + " KB.";
}

std::string arabicIndicDigits(const std::string& text) {
    std::string out;
    // Each digit grows from one byte to two, so twice the length is enough for any text.
    out.reserve(text.size() * 2);
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            out += '\xD9';
            // U+0660 is D9 A0 in UTF-8, so '3' becomes D9 A3.
            out += static_cast<char>(0xA0 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace tt

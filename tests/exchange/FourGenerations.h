// tests/exchange/FourGenerations.h
// A GEDCOM file of four generations with Greek, Cyrillic, Japanese and
// accented Latin names, for the import's windows and their screenshots.
#ifndef KYV_TESTS_EXCHANGE_FOURGENERATIONS_H
#define KYV_TESTS_EXCHANGE_FOURGENERATIONS_H

#include <string>

// Four generations: each couple has two children, who marry into the next
// generation's other families; 96 people in all.
inline std::string FourGenerations()
{
    const char* const given[] = {"Νικόλαος", "Анна", "花子", "Zoë", "Иван", "Ελένη", "健", "Chloé"};
    const char* const surnames[] = {"Παπαδόπουλος", "Соколова", "吉田", "Lefèvre-Dürer"};
    std::string s = "\xEF\xBB\xBF" "0 HEAD\n1 SOUR TEST\n1 CHAR UTF-8\n";
    const int people = 96;
    for (int i = 1; i <= people; ++i) {
        s += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME " + given[i % 8] + " /" + surnames[(i / 4) % 4] + "/\n";
        s += i % 2 ? "1 SEX M\n" : "1 SEX F\n";
        s += "1 BIRT\n2 DATE " + std::to_string(1840 + i) + "\n2 PLAC Σπάρτη, Ελλάδα\n";
    }
    for (int f = 1; f <= people / 4; ++f) {
        const int h = (f - 1) * 4 + 1;
        s += "0 @F" + std::to_string(f) + "@ FAM\n1 HUSB @I" + std::to_string(h) + "@\n1 WIFE @I" +
             std::to_string(h + 1) + "@\n1 CHIL @I" + std::to_string(h + 2) + "@\n1 CHIL @I" + std::to_string(h + 3) + "@\n";
    }
    return s + "0 TRLR\n";
}

#endif

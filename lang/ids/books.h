// lang/ids/books.h
// Resource ids of the Ahnentafel and modified register books' pages,
// included only by the book renderers and the English strings.
#ifndef KYV_LANG_IDS_BOOKS_H
#define KYV_LANG_IDS_BOOKS_H

#define IDS_BOOK_SEE                3265  // a cross reference: " see #12 on page 3."
#define IDS_BOOK_NOTES_SECTION      3251  // heading of the notes section at the end of a book
#define IDS_AHN_FOOTER_TITLE        3255  // printf %s the start person: the Ahnentafel book's footer title
#define IDS_BOOK_ON_PAGE            3256  // a cross reference: " see #12 on page 3."
#define IDS_BOOK_INDEX_TITLE        3263  // heading of the first index page
#define IDS_MR_BOOK_TITLE           3266  // the register book's print job title
#define IDS_MR_FOOTER_TITLE         3344  // printf %s the start person: the register book's footer title
#define IDS_BOOK_GENERATION         3267  // printf %s the generation word ("First Generation"): a heading
#define IDS_BOOK_SPOUSE_MARK        4582  // after a number: the spouse of that entry
#define IDS_BOOK_INDEX_GEN          4607  // index column heading: generation
#define IDS_BOOK_INDEX_NUMBER       5265  // index column heading: entry number
#define IDS_BOOK_SOURCES_SECTION    5338  // heading of the source notes section at the end of a book
#define IDS_BOOK_SOURCES            3258  // heading of a list of source notes
#define IDS_BOOK_INDEX_PAGE         3259  // index column heading: page
#define IDS_BOOK_INDEX_NAME         3260  // index column heading: name
#define IDS_BOOK_INDEX_NOTES        3261  // index column heading: page of the notes

#endif

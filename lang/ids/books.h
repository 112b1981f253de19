// lang/ids/books.h
// Resource ids of the Ahnentafel and modified register books' pages,
// included only by the book renderers and the English strings; they take
// the block 6340-6355.
#ifndef KYV_LANG_IDS_BOOKS_H
#define KYV_LANG_IDS_BOOKS_H

#define IDS_BOOK_SEE                6340  // a cross reference: " see #12 on page 3."
#define IDS_BOOK_NOTES_SECTION      6341  // heading of the notes section at the end of a book
#define IDS_AHN_FOOTER_TITLE        6342  // printf %s the start person: the Ahnentafel book's footer title
#define IDS_BOOK_ON_PAGE            6343  // a cross reference: " see #12 on page 3."
#define IDS_BOOK_INDEX_TITLE        6344  // heading of the first index page
#define IDS_MR_BOOK_TITLE           6345  // the register book's print job title
#define IDS_MR_FOOTER_TITLE         6346  // printf %s the start person: the register book's footer title
#define IDS_BOOK_GENERATION         6347  // printf %s the generation word ("First Generation"): a heading
#define IDS_BOOK_SPOUSE_MARK        6348  // after a number: the spouse of that entry
#define IDS_BOOK_INDEX_GEN          6349  // index column heading: generation
#define IDS_BOOK_INDEX_NUMBER       6350  // index column heading: entry number
#define IDS_BOOK_SOURCES_SECTION    6351  // heading of the source notes section at the end of a book
#define IDS_BOOK_SOURCES            6352  // heading of a list of source notes
#define IDS_BOOK_INDEX_PAGE         6353  // index column heading: page
#define IDS_BOOK_INDEX_NAME         6354  // index column heading: name
#define IDS_BOOK_INDEX_NOTES        6355  // index column heading: page of the notes

#endif

// lang/ids/books.h
// Resource ids of the Ahnentafel and modified register books' pages,
// included only by the book renderers and the English strings; they take
// the block 9600-9615.
#ifndef KYV_LANG_IDS_BOOKS_H
#define KYV_LANG_IDS_BOOKS_H

#define IDS_BOOK_SEE                9600  // a cross reference: " see #12 on page 3."
#define IDS_BOOK_NOTES_SECTION      9601  // heading of the notes section at the end of a book
#define IDS_AHN_FOOTER_TITLE        9602  // printf %s the start person: the Ahnentafel book's footer title
#define IDS_BOOK_ON_PAGE            9603  // a cross reference: " see #12 on page 3."
#define IDS_BOOK_INDEX_TITLE        9604  // heading of the first index page
#define IDS_MR_BOOK_TITLE           9605  // the register book's print job title
#define IDS_MR_FOOTER_TITLE         9606  // printf %s the start person: the register book's footer title
#define IDS_BOOK_GENERATION         9607  // printf %s the generation word ("First Generation"): a heading
#define IDS_BOOK_SPOUSE_MARK        9608  // after a number: the spouse of that entry
#define IDS_BOOK_INDEX_GEN          9609  // index column heading: generation
#define IDS_BOOK_INDEX_NUMBER       9610  // index column heading: entry number
#define IDS_BOOK_SOURCES_SECTION    9611  // heading of the source notes section at the end of a book
#define IDS_BOOK_SOURCES            9612  // heading of a list of source notes
#define IDS_BOOK_INDEX_PAGE         9613  // index column heading: page
#define IDS_BOOK_INDEX_NAME         9614  // index column heading: name
#define IDS_BOOK_INDEX_NOTES        9615  // index column heading: page of the notes

#endif

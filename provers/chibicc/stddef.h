/* chibicc comes without headers of its own, and the C library's <stdio.h>
   asks <stddef.h> for these. */
#ifndef CHIBICC_STDDEF_H
#define CHIBICC_STDDEF_H
typedef unsigned long size_t;
#define NULL ((void *)0)
#endif

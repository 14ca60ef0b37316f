/* chibicc comes without headers of its own, and the C library's <stdio.h>
   declares vprintf and the like with this type. The written texts call
   printf alone, so the type is all that is needed: the x86-64 one. */
#ifndef CHIBICC_STDARG_H
#define CHIBICC_STDARG_H
typedef struct {
  unsigned int gp_offset;
  unsigned int fp_offset;
  void *overflow_arg_area;
  void *reg_save_area;
} va_list[1];
typedef va_list __gnuc_va_list;
#endif

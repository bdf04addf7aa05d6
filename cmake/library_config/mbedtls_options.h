/* Mbed TLS for the reference board: digests, and checking RSA signatures. */
#pragma once

/* oid.c uses INT_MAX and UINT_MAX without including their header; glibc's stdio.h lacks them. */
#include <limits.h>

#define MBEDTLS_HAVE_ASM
#define MBEDTLS_NO_UDBL_DIVISION
#define MBEDTLS_BIGNUM_C
#define MBEDTLS_MD_C
#define MBEDTLS_OID_C
#define MBEDTLS_PKCS1_V15
#define MBEDTLS_RSA_C
#define MBEDTLS_RSA_NO_CRT
#define MBEDTLS_SHA1_C
#define MBEDTLS_SHA256_C

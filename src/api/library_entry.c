/* The library needs no initialisation when it is loaded: its context is
 * reset by every worker call. */

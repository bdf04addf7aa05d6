"""The form compiler: a readable source to IFR, strings, a setup database and default stores."""

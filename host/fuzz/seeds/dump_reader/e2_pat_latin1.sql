--
-- PostgreSQL database dump
--

\restrict 61sYxLCBoMAqhXvA1gdqYxwgt1skWLp8d21B81uc7hs2N3u4C206kKeS4LFfKpQ

-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'LATIN1';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: e2_pat; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.e2_pat (
    pat_id integer NOT NULL,
    pat_lastname character varying(80),
    pat_firstname character varying(80)
);


ALTER TABLE public.e2_pat OWNER TO postgres;

--
-- Data for Name: e2_pat; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname) VALUES (1, 'Lefèvre', 'Hélène');


--
-- Name: e2_pat e2_pat_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.e2_pat
    ADD CONSTRAINT e2_pat_pkey PRIMARY KEY (pat_id);


--
-- PostgreSQL database dump complete
--

\unrestrict 61sYxLCBoMAqhXvA1gdqYxwgt1skWLp8d21B81uc7hs2N3u4C206kKeS4LFfKpQ

